// Whatever arrives on the line, the device frames it without losing a byte, answers within
// the frame limits, and every fault can be laid over its answers.
#include <gtest/gtest.h>

#include <random>

#include "config/command_table.h"
#include "faults.h"
#include "frame_reader.h"
#include "link/frame.h"
#include "responder.h"

namespace zal::sim {
namespace {

using namespace std::chrono_literals;

TEST(ArbitraryBytes, AreFramedWithoutLossAndAnsweredWithinTheLimits) {
  std::mt19937 random(20240611);
  const auto upTo = [&random](int n) { return std::uniform_int_distribution<int>(0, n)(random); };

  std::vector<FaultRule> everyFault;
  for (const FaultInfo& f : FaultTable()) everyFault.push_back({f.kind, std::nullopt});
  std::vector<std::uint16_t> codes = {kBeginSession, kEndSession, kReadFirmwareRev, 0, 3, 0x0101};
  for (const ParameterInfo& p : Parameters()) {
    codes.push_back(p.readCode);
    codes.push_back(p.writeCode());
  }

  FrameReader reader;
  DeviceModel model;
  Clock::time_point now = Clock::now();
  std::vector<std::uint8_t> sent, received;
  std::size_t answered = 0;

  const auto push = [&](std::uint8_t b) {
    sent.push_back(b);
    now += 1ms;
    const auto frame = reader.Push(b, now);
    if (!frame) return;
    ASSERT_EQ(frame->bytes.size(), frame->view().length() + 4);
    received.insert(received.end(), frame->bytes.begin(), frame->bytes.end());

    const Reply reply = Respond(model, *frame);
    if (!reply.answers) return;
    ++answered;
    EXPECT_TRUE(frame->view().checksumOk());
    EXPECT_LE(reply.payload.size(), kMaxResponsePayload);
    if (reply.write) model.setValue(reply.write->index, reply.write->value);
    Transmission t;
    t.bytes = reply.frame();
    ApplyFaults(everyFault, {frame->view().code(), kDefaultLateDelay}, t);
  };

  for (int piece = 0; piece < 5000; ++piece) {
    if (upTo(2) == 0) {
      // Noise: it throws the framing out until a pause ends the frame it started.
      for (int i = upTo(12); i > 0; --i) push(static_cast<std::uint8_t>(upTo(255)));
      now += 400ms;
      const auto dropped = reader.DiscardStalled(now);
      received.insert(received.end(), dropped.begin(), dropped.end());
    } else {
      // A request of some code with some payload; sometimes its checksum is off.
      std::vector<std::uint8_t> payload(static_cast<std::size_t>(upTo(5)));
      for (auto& b : payload) b = static_cast<std::uint8_t>(upTo(255));
      if (upTo(3) == 0) payload.assign(kSessionTag.begin(), kSessionTag.end());
      const Frame request = BuildFrame(
          codes[static_cast<std::size_t>(upTo(static_cast<int>(codes.size()) - 1))], payload);
      std::vector<std::uint8_t> bytes(request.view().begin(), request.view().end());
      if (upTo(9) == 0) bytes.back() = static_cast<std::uint8_t>(bytes.back() ^ 0x40);
      for (std::uint8_t b : bytes) push(b);
    }
  }
  now += 400ms;
  const auto rest = reader.DiscardStalled(now);
  received.insert(received.end(), rest.begin(), rest.end());

  EXPECT_EQ(received, sent) << "every byte belongs to one frame or one dropped fragment, in order";
  EXPECT_GT(answered, 100u) << "well-formed requests after a pause should be answered";
}

}  // namespace
}  // namespace zal::sim
