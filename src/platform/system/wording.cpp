/*
 * Fills %1 to %9 in a pattern and runs the core's English texts through a look-up. Worded reads
 * the look-up from an atomic, so one installed at start is seen by every thread.
 */
#include "platform/system/wording.h"

#include <atomic>

namespace zal {
namespace {

// Set once at start, read from any thread that words an error.
std::atomic<TextLookUp> installedLookUp{nullptr};

}  // namespace

std::string FillIn(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // A '%' that ends the pattern is copied as it is.
    if (c != '%' || i + 1 == pattern.size()) {
      out += c;
      continue;
    }
    const char next = pattern[i + 1];
    if (next == '%') {
      out += '%';
      ++i;
    } else if (next >= '1' && next <= '9' && std::size_t(next - '1') < args.size()) {
      out += *(args.begin() + (next - '1'));
      ++i;
    } else {
      // Only the '%' is copied; the next character is copied on the following pass.
      out += c;
    }
  }
  return out;
}

std::string Say(TextLookUp lookUp, std::string_view english,
                std::initializer_list<std::string_view> args) {
  return lookUp ? FillIn(lookUp(english), args) : FillIn(english, args);
}

void UseWordingLookUp(TextLookUp lookUp) { installedLookUp.store(lookUp); }

TextLookUp WordingLookUp() { return installedLookUp.load(); }

std::string Worded(std::string_view english, std::initializer_list<std::string_view> args) {
  return Say(WordingLookUp(), english, args);
}

}  // namespace zal
