// Port indices and the names they stand for: "COM" followed by the index plus one, for
// every int. Shared by the tests of the names themselves and of the transaction, which
// opens the port by that name.
#pragma once

#include <climits>

namespace zal::test {

struct PortNameCase {
  int index;
  const char* name;
};

inline constexpr PortNameCase kPortNameCases[] = {
    {0, "COM1"},
    {3, "COM4"},
    {7, "COM8"},
    {-1, "COM0"},
    {INT_MAX, "COM2147483648"},
    {INT_MIN, "COM-2147483647"},
};

}  // namespace zal::test
