// Whatever arrives on the line, the device frames it without losing a byte, answers within
// the frame limits, and each fault, laid over any of its answers, makes of it what the
// fault says it does.
#include <gtest/gtest.h>

#include <random>

#include "config/command_table.h"
#include "device/faults.h"
#include "frame_reader.h"
#include "link/frame.h"
#include "device/responder.h"

namespace zal::sim {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Drives a FrameReader with 5000 random pieces and hands each frame it completes to Respond on one
// shared DeviceModel. Each piece is either a burst of noise followed by a 400 ms pause, or a
// framed request for a known or unknown code. Every answer then goes through one fault from
// FaultTable, the kinds taken in turn, and FaultProblem checks the result against that fault's
// stated effect. At the end, every byte pushed must come back in order, either inside a completed
// frame or in a fragment DiscardStalled gave up. kNoiseBytes holds kNoise as a vector, the bytes
// the Garbage and Trailing checks expect to be added.
const Bytes kNoiseBytes(std::begin(kNoise), std::end(kNoise));

// What `kind` must have made of `answer`, an answer to `code` with a correct checksum,
// by the faults' own descriptions; empty when it did.
std::string FaultProblem(FaultKind kind, const FaultContext& context, const Bytes& answer,
                         const Transmission& t) {
  const std::uint16_t code = context.requestCode;
  const Bytes& b = t.bytes;
  // Only Late, Trickle and Hangup may change timing, which the check below enforces. For every
  // other kind, a nonzero first-byte delay, a byte gap or a hang-up counts as a fault problem on
  // its own.
  const bool timingUntouched = t.firstByteDelay == 0ms && !t.byteGap && !t.hangUpAfter;
  // prefix(n) copies the first n bytes of the unfaulted answer, so n must not exceed the answer's
  // size.
  const auto prefix = [&](std::size_t n) { return Bytes(answer.begin(), answer.begin() + n); };
  const auto sealed = [](const Bytes& f) { return FrameView(f).checksumOk(); };
  const auto payloadOf = [](const Bytes& f) {
    const auto p = FrameView(f).payload();
    return Bytes(p.begin(), p.end());
  };
  // This is the payload length as the answer's length byte gives it. For 02 00 04 C0 D4 01 00 9B
  // it is 4.
  const std::size_t payload = FrameView(answer).length();
  const bool sameCode = FrameView(b).code() == FrameView(answer).code();
  if (kind != FaultKind::Late && kind != FaultKind::Trickle && kind != FaultKind::Hangup &&
      !timingUntouched)
    return "the timing changed";
  switch (kind) {
    case FaultKind::Silent: return b.empty() ? "" : "silent sent bytes";
    case FaultKind::BadChecksum:
      // The sent bytes must match the answer in size and in every byte but the last. The last byte
      // must be one more than the answer's, and the uint8_t cast wraps it, so a checksum of FF
      // must turn into 00.
      return b.size() == answer.size() &&
                     prefix(answer.size() - 1) == Bytes(b.begin(), b.end() - 1) &&
                     b.back() == static_cast<std::uint8_t>(answer.back() + 1)
                 ? ""
                 : "bad-checksum did not add one to the checksum alone";
    case FaultKind::Short:
      // Short keeps the two code bytes, the length byte and half the payload, rounded down. A
      // 4-byte payload gives 3 + 2 = 5 bytes; an empty payload leaves only the three header bytes.
      return b == prefix(3 + payload / 2) ? "" : "short did not cut inside the payload";
    case FaultKind::NoChecksum:
      return b == prefix(answer.size() - 1) ? "" : "no-checksum did not drop the checksum alone";
    case FaultKind::Overlong: {
      Bytes payload9 = payloadOf(answer);
      // Overlong must keep the code and carry the original payload with zeros after it, up to nine
      // bytes, under a checksum recomputed for the longer frame.
      payload9.resize(9, 0);
      const bool ok =
          sameCode && FrameView(b).length() == 9 && payloadOf(b) == payload9 && sealed(b);
      return ok ? "" : "overlong is not nine payload bytes under a good checksum";
    }
    case FaultKind::Late:
      return b == answer && t.firstByteDelay == kDefaultLateDelay
                 ? ""
                 : "late changed more than the delay";
    case FaultKind::Trickle:
      return b == answer && t.byteGap == kTrickleGap ? "" : "trickle changed more than the gap";
    case FaultKind::Garbage: {
      Bytes expected = kNoiseBytes;
      expected.insert(expected.end(), answer.begin(), answer.end());
      return b == expected ? "" : "garbage is not the noise before the answer";
    }
    case FaultKind::Trailing: {
      Bytes expected = answer;
      expected.insert(expected.end(), kNoiseBytes.begin(), kNoiseBytes.end());
      return b == expected ? "" : "trailing is not the noise after the answer";
    }
    case FaultKind::Hangup:
      // Half the answer is rounded down: the 8-byte read answer keeps 4 bytes, and a 7-byte answer
      // would keep 3.
      return b == prefix(answer.size() / 2) && t.hangUpAfter
                 ? ""
                 : "hangup is not half the answer and a hang-up";
    case FaultKind::Forget:
      return b == answer && !t.keepWrite ? "" : "forget changed the answer or kept the write";
    case FaultKind::WrongCode: {
      // The cast wraps the next code, so a request code of 0xFFFF expects code 0.
      const auto other = static_cast<std::uint16_t>(code + 1);
      const bool ok = FrameView(b).code() == other && FrameView(b).length() == payload &&
                      payloadOf(b) == payloadOf(answer) && sealed(b);
      return ok ? "" : "wrong-code is not the next code under a good checksum";
    }
    case FaultKind::Narrow: {
      // A narrowBytes limit larger than the payload keeps the whole payload. The length byte must
      // then show the kept count, and sealed checks that the checksum was recomputed for it.
      const std::size_t keep = std::min(context.narrowBytes, payload);
      const Bytes kept = payloadOf(answer);
      const bool ok = sameCode && FrameView(b).length() == keep &&
                      payloadOf(b) == Bytes(kept.begin(), kept.begin() + keep) && sealed(b);
      return ok ? ""
                : "narrow is not the answer's first payload bytes under their own length and "
                  "checksum";
    }
    case FaultKind::Echo: {
      // Echo must send the request's own bytes, not the answer, and must clear keepWrite.
      const bool ok = b == Bytes(context.request.begin(), context.request.end()) && !t.keepWrite;
      return ok ? "" : "echo did not send the request back, or kept the write";
    }
  }
  // This is reached only for a FaultKind value that none of the cases above names.
  return "";
}

TEST(ArbitraryBytes, AreFramedWithoutLossAndAnsweredWithinTheLimits) {
  // The fixed seed makes every run draw the same pieces, so a failure repeats.
  std::mt19937 random(20240611);
  // upTo(n) draws uniformly from 0 to n inclusive.
  const auto upTo = [&random](int n) { return std::uniform_int_distribution<int>(0, n)(random); };

  const std::span<const FaultInfo> faults = FaultTable();
  // The codes are session begin and end, the firmware read, three further fixed codes, and every
  // parameter's read and write code.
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

  // Each byte arrives 1 ms after the one before it. The bytes of a request therefore keep coming
  // as a steady run, and only the explicit 400 ms pauses separate pieces.
  const auto push = [&](std::uint8_t b) {
    sent.push_back(b);
    now += 1ms;
    const auto frame = reader.Push(b, now);
    if (!frame) return;
    // A completed frame is its payload plus four bytes: two code bytes, the length byte and the
    // checksum.
    ASSERT_EQ(frame->bytes.size(), frame->view().length() + 4);
    received.insert(received.end(), frame->bytes.begin(), frame->bytes.end());

    // Respond is given every completed frame, bad checksums included. The checksum is asserted
    // good only when an answer comes back.
    const Reply reply = Respond(model, frame->bytes);
    if (!reply.answers) return;
    ++answered;
    EXPECT_TRUE(frame->view().checksumOk());
    EXPECT_LE(reply.payload.size(), kMaxResponsePayload);
    // The write is applied to the model so that later reads in the run see the new value.
    if (reply.write) model.setValue(reply.write->index, reply.write->value);
    // Each answer gets one fault, the kinds by turns.
    const FaultInfo& fault = faults[answered % faults.size()];
    const FaultRule rule{fault.kind, std::nullopt};
    Transmission t;
    t.bytes = reply.frame();
    // This keeps an unfaulted copy of the answer, because ApplyFaults rewrites t in place.
    const Bytes answer = t.bytes;
    // The narrow answers keep from none to all of the largest payload, by turns.
    const FaultContext context{frame->view().code(), kDefaultLateDelay,
                               answered % (kMaxResponsePayload + 1), frame->bytes};
    // A rule with no code applies to every request code, so ApplyFaults must report exactly the
    // one kind.
    EXPECT_EQ(ApplyFaults({&rule, 1}, context, t), std::vector<FaultKind>{fault.kind});
    EXPECT_EQ(FaultProblem(fault.kind, context, answer, t), "")
        << fault.name << " on " << static_cast<int>(frame->view().code());
  };

  for (int piece = 0; piece < 5000; ++piece) {
    // Noise is chosen one time in three.
    if (upTo(2) == 0) {
      // Noise: it throws the framing out until a pause ends the frame it started.
      for (int i = upTo(12); i > 0; --i) push(static_cast<std::uint8_t>(upTo(255)));
      now += 400ms;
      // Whatever partial frame the pause leaves is given up here and counted as received. Without
      // this, the comparison with sent would miss those bytes.
      const auto dropped = reader.DiscardStalled(now);
      received.insert(received.end(), dropped.begin(), dropped.end());
    } else {
      // A request of some code with some payload; sometimes its checksum is off.
      std::vector<std::uint8_t> payload(static_cast<std::size_t>(upTo(5)));
      for (auto& b : payload) b = static_cast<std::uint8_t>(upTo(255));
      // One request in four carries kSessionTag as its payload instead.
      if (upTo(3) == 0) payload.assign(kSessionTag.begin(), kSessionTag.end());
      const Frame request = BuildFrame(
          codes[static_cast<std::size_t>(upTo(static_cast<int>(codes.size()) - 1))], payload);
      std::vector<std::uint8_t> bytes(request.view().begin(), request.view().end());
      // One request in ten has bit 0x40 of its checksum flipped, so it is framed but its checksum
      // check fails.
      if (upTo(9) == 0) bytes.back() = static_cast<std::uint8_t>(bytes.back() ^ 0x40);
      for (std::uint8_t b : bytes) push(b);
    }
  }
  // A final pause flushes any fragment the last piece left in the reader.
  now += 400ms;
  const auto rest = reader.DiscardStalled(now);
  received.insert(received.end(), rest.begin(), rest.end());

  EXPECT_EQ(received, sent) << "every byte belongs to one frame or one dropped fragment, in order";
  EXPECT_GT(answered, 100u) << "well-formed requests after a pause should be answered";
}

}  // namespace
}  // namespace zal::sim
