// A zalsim started for one test, and the test's end of its line.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/hex.h"
#include "support/serial_line.h"
#include "support/sim_process.h"

namespace zal::sim {

class SimTest : public ::testing::Test {
 protected:
  /// Starts zalsim with `args` and opens its device raw at 9600 8N1.
  void Start(std::vector<std::string> args = {}) {
    sim_ = std::make_unique<test::SimProcess>(std::move(args));
    Begin();
  }
  /// Starts the zalsim prepared in sim_ (e.g. after writeState).
  void Begin() { line_ = std::make_unique<test::SerialLine>(sim_->start()); }

  /// Sends the request given in hex and returns, in hex, the first `count` bytes that come
  /// back (fewer if no more come within a few seconds).
  std::string Exchange(std::string_view request, std::size_t count) {
    line_->send(test::ParseHexBytes(request));
    return test::HexBytes(line_->receive(count));
  }

  std::unique_ptr<test::SimProcess> sim_;
  std::unique_ptr<test::SerialLine> line_;
};

/// The firmware query and zalsim's answer with the default revision 7. Tests send it after
/// an exchange whose answer is in doubt: zalsim answers in order, so whatever arrives
/// before this answer belongs to the earlier exchange.
inline constexpr std::string_view kFirmwareQuery = "01 00 01 00 02";
inline constexpr std::string_view kFirmwareAnswer = "01 00 01 07 09";

}  // namespace zal::sim
