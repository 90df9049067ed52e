// Many transfers in a row against the simulated device: every frame right, no file
// descriptor and no heap memory left behind. ZAL_SOAK_TRANSFERS sets how many
// (scripts/soak runs a long one).
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>

#include "config/port_setting.h"
#include "config/command_table.h"
#include "config/device_parameters.h"
#include "link/frame.h"
#include "sim_link.h"
#include "support/hex.h"
#include "support/sim_process.h"

namespace zal {
namespace {

std::size_t OpenDescriptors() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

int Transfers() {
  const char* env = std::getenv("ZAL_SOAK_TRANSFERS");
  return env ? std::max(1, std::atoi(env)) : 1000;
}

TEST(Soak, ManyTransfersLeaveNothingBehind) {
  test::SimProcess sim({"-q"});
  test::RecordedMessages messages;
  const LinkContext link = test::LinkTo({{"COM1", sim.start()}}, &messages);
  CPortSetting port;
  port.m_nPort = 0;
  CDeviceParameters params(link, port);
  auto transfer = [&](bool write) {
    params.Session(true);
    const bool ok = write ? params.WriteAll(nullptr) : params.ReadAll(nullptr);
    params.Session(false);
    return ok;
  };
  ASSERT_TRUE(transfer(false));  // warm-up: lazily made buffers of the libraries
  const std::size_t fds = OpenDescriptors();
  const std::size_t heap = HeapInUse();

  const int count = Transfers();
  int failed = 0;
  for (int i = 0; i < count; ++i) {
    params.m_dwBootTime = 1000u * static_cast<std::uint32_t>(i);
    failed += !transfer(i % 2 == 1);
  }
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(OpenDescriptors(), fds);
  EXPECT_LE(HeapInUse(), heap + 16 * 1024) << "heap grew from " << heap;

  // Every frame of every transfer, in order: 15 a transfer.
  const auto frames = sim.waitForLogLines(15u * static_cast<std::size_t>(count + 1));
  ASSERT_EQ(frames.size(), 15u * static_cast<std::size_t>(count + 1));
  const std::string begin = test::HexBytes(BuildFrame(kBeginSession, kSessionTag).view());
  for (int t = 0; t <= count; ++t) {
    const std::size_t at = 15u * static_cast<std::size_t>(t);
    ASSERT_EQ(frames[at], begin) << "transfer " << t;
    const bool write = t > 0 && (t - 1) % 2 == 1;
    const ParameterInfo& boot = Parameters().back();
    std::vector<std::uint8_t> value(4, 0);
    if (write) PutValue(value.data(), 1000u * static_cast<std::uint32_t>(t - 1), 4);
    const std::uint16_t code = write ? boot.writeCode() : boot.readCode;
    ASSERT_EQ(frames[at + 13], test::HexBytes(BuildFrame(code, value).view())) << "transfer " << t;
  }
}

}  // namespace
}  // namespace zal
