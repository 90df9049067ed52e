#include "platform/system/message_sink.h"

#include <cstdio>

namespace zal {

void StderrMessageSink::Show(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::fflush(stderr);
}

}  // namespace zal
