// Which request an answer belongs to. The serial transaction takes an answer whatever code
// it carries; a front end that wants to tell a late answer from a wrong one asks here.
#pragma once

#include <cstdint>
#include <optional>

#include "link/frame.h"

namespace zal {

/// True when `answer` carries the code of `previous`, the request sent before `request`,
/// and not its own: the earlier request's answer, come after its exchange had given up.
/// From there on every answer may be one behind.
inline bool AnswersPreviousRequest(std::uint16_t request, std::optional<std::uint16_t> previous,
                                   FrameView answer) {
  return previous && answer.hasCode() && answer.code() != request && answer.code() == *previous;
}

}  // namespace zal
