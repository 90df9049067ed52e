// What a transfer reports its progress to: a progress bar, on screen or on a terminal.
#pragma once

namespace zal {

class IProgressSink {
 public:
  virtual ~IProgressSink() = default;
  virtual void SetRange(int lower, int upper) = 0;
  virtual void SetPos(int pos) = 0;
  virtual void SetStep(int step) = 0;
  /// Advances the position by the step, and shows it at once.
  virtual void StepIt() = 0;
};

}  // namespace zal
