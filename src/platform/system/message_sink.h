// Where the core's messages to the user go ("Read Error", "Checksum Error").
#pragma once

#include <string>

namespace zal {

class IMessageSink {
 public:
  virtual ~IMessageSink() = default;
  /// Shows `text` to the user and returns once the user has seen it.
  virtual void Show(const std::string& text) = 0;
};

/// Writes each message as one line on standard error; the sink until a front end sets its own.
class StderrMessageSink : public IMessageSink {
 public:
  void Show(const std::string& text) override;
};

/// The process-wide sink; never null.
IMessageSink& AppMessageSink();
/// Replaces the process-wide sink; null restores the standard-error one.
void SetAppMessageSink(IMessageSink* sink);

/// Shows `text` to the user through the process-wide sink. (The dialog framework's own
/// message box is AfxMessageBox, in ui/message_box.h.)
void ShowUserMessage(const std::string& text);

}  // namespace zal
