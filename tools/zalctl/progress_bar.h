// A transfer's progress bar on the terminal: a step per parameter read or written.
#pragma once

#include <string>

#include "config/progress_sink.h"
#include "console.h"

namespace zalctl {

class TerminalProgress : public zal::IProgressSink {
 public:
  TerminalProgress(Console& console, int slot, std::string phase)
      : console_(console), slot_(slot), phase_(std::move(phase)) {}

  void SetRange(int lower, int upper) override {
    lower_ = lower;
    upper_ = upper;
    Show();
  }
  void SetPos(int pos) override {
    pos_ = pos;
    Show();
  }
  void SetStep(int step) override { step_ = step; }
  void StepIt() override {
    pos_ += step_;
    Show();
  }

 private:
  void Show() { console_.Update(slot_, phase_, pos_ - lower_, upper_ - lower_); }

  Console& console_;
  int slot_;
  std::string phase_;
  int lower_ = 0, upper_ = 100, pos_ = 0, step_ = 10;  // the control's own defaults
};

}  // namespace zalctl
