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

/// Writes each message as one line on standard error: where a link with no sink of its own
/// sends its messages.
class StderrMessageSink : public IMessageSink {
 public:
  void Show(const std::string& text) override;
};

}  // namespace zal
