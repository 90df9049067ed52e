// Standard error shared by the ports of a batch: whole lines from any thread, and one
// progress line at the bottom that they do not tear.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace zalctl {

class Console {
 public:
  /// `progress`: standard error is a terminal that shows a progress line.
  Console(std::FILE* out, bool progress) : out_(out), progress_(progress) {}

  /// Writes `text` and a line ending, keeping the progress line below it.
  void Line(const std::string& text);

  /// One slot of the progress line per port; returns the slot's number.
  int AddSlot(const std::string& label);
  void Update(int slot, const std::string& phase, int pos, int range);
  /// Removes the progress line once no slot is running.
  void Finish(int slot);

  bool ShowsProgress() const { return progress_; }

 private:
  struct Slot {
    std::string label, phase;
    int pos = 0, range = 0;
    bool running = false;
  };
  void ClearLocked();
  void DrawLocked();

  std::mutex mutex_;
  std::FILE* out_;
  bool progress_;
  bool drawn_ = false;
  std::vector<Slot> slots_;
};

/// The progress line for these ports: one bar for one port, a short count for several.
/// `width` is the terminal's columns.
struct ProgressEntry {
  std::string label, phase;
  int pos, range;
};
std::string RenderProgress(const std::vector<ProgressEntry>& entries, int width);

}  // namespace zalctl
