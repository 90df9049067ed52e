/*
 * Returns the C library's strerror text for an errno value.
 */
#include "platform/system/error_text.h"

#include <cstring>

namespace zal {

std::string SystemErrorText(int error) { return std::strerror(error); }

}  // namespace zal
