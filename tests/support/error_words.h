// A problem's words for a test to compare and print: empty for no problem or a success.
#pragma once

#include <optional>
#include <string>

#include "platform/system/result.h"

namespace zal::test {

inline std::string Words(const std::optional<Error>& problem) {
  return problem ? problem->words : "";
}

inline std::string Words(const Result<void>& done) { return done.ok() ? "" : done.error().words; }

}  // namespace zal::test
