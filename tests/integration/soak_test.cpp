// Many transfers in a row against the simulated device: every frame right, no file
// descriptor and no heap memory left behind. ZAL_SOAK_TRANSFERS sets how many
// (scripts/soak runs a long one).
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "config/port_setting.h"
#include "config/device_parameters.h"
#include "sim_link.h"
#include "support/session_frames.h"
#include "support/sim_process.h"

namespace zal {
namespace {

std::size_t OpenDescriptors() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// The bytes the program holds allocated. AddressSanitizer brings its own allocator, which
// malloc's statistics know nothing of (they read 0 there), so that build asks it instead.
#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's runtime exports it; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
constexpr const char* kHeapMeasure = "AddressSanitizer's allocated bytes";
std::size_t HeapInUse() { return __sanitizer_get_current_allocated_bytes(); }
#else
constexpr const char* kHeapMeasure = "malloc's bytes in use (mallinfo2)";
std::size_t HeapInUse() { return mallinfo2().uordblks; }
#endif

int Transfers() {
  const char* env = std::getenv("ZAL_SOAK_TRANSFERS");
  return env ? std::max(1, std::atoi(env)) : 1000;
}

// Transfer i: a read for even i, a write for odd i. The writes give BootTime 300000 and
// 240000 by turns; everything else keeps the device defaults, which every read brings back.
constexpr std::uint32_t kBootTimes[] = {300000, 240000};
const std::string kBootTimeFrames[] = {"0F 01 04 E0 93 04 00 8B", "0F 01 04 80 A9 03 00 40"};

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
  std::cout << "heap measured as " << kHeapMeasure << ": " << heap << " bytes after the warm-up\n";
  ASSERT_GT(heap, 0u) << "the measure sees the program's allocations, so that its check can fail";

  const int count = Transfers();
  int failed = 0;
  for (int i = 0; i < count; ++i) {
    const bool write = i % 2 == 1;
    if (write) params.m_dwBootTime = kBootTimes[(i / 2) % 2];
    failed += !transfer(write);
  }
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(OpenDescriptors(), fds);
  EXPECT_LE(HeapInUse(), heap + 16 * 1024) << "heap grew from " << heap;

  // Every frame of every transfer, in order: 15 a transfer, the warm-up first.
  const auto frames = sim.waitForLogLines(15u * static_cast<std::size_t>(count + 1));
  ASSERT_EQ(frames.size(), 15u * static_cast<std::size_t>(count + 1));
  for (int t = 0; t <= count; ++t) {
    const int i = t - 1;  // the loop's index; -1 for the warm-up
    const test::Frames expected =
        i % 2 == 1 ? test::SessionAround(test::Replacing(test::kDefaultWriteFrames,
                                                         {{11, kBootTimeFrames[(i / 2) % 2]}}))
                   : test::kReadSession;
    const auto at = frames.begin() + 15 * t;
    ASSERT_EQ(test::Frames(at, at + 15), expected) << "transfer " << t;
  }
}

}  // namespace
}  // namespace zal
