/*
 * Returns the Win32 message text for an error code passed in as an int.
 */
#include "platform/system/error_text.h"

#include "platform/system/text_win32.h"

namespace zal {

std::string SystemErrorText(int error) { return Win32ErrorText(static_cast<unsigned long>(error)); }

}  // namespace zal
