// Arbitrary bytes from the device, whole and in chunks, through the serial transaction
// and through a parameter read. The rules: no crash, nothing outside the payload buffer
// touched, success only for a well-formed response whose checksum matches, at most one
// message, and a parameter changed only by a successful read.
#include <algorithm>
#include <cstring>

#include "support/scripted_port.h"
#include "config/port_setting.h"
#include "config/command_table.h"
#include "config/device_parameters.h"
#include "config/transfer_session.h"
#include "fuzz_check.h"
#include "link/frame.h"
#include "link/transact.h"

namespace {

using namespace zal;
using Bytes = std::vector<std::uint8_t>;

// Hands the response out in pieces whose sizes the input chooses.
class ChunkedPort : public test::ScriptedPort {
 public:
  ChunkedPort(test::Script& s, Bytes chunks) : ScriptedPort(s), chunks_(std::move(chunks)) {}
  ReadResult Read(std::uint8_t* data, std::size_t size) override {
    if (chunks_.empty()) return ScriptedPort::Read(data, size);
    const std::size_t piece = 1 + chunks_[next_++ % chunks_.size()] % 8;
    ReadResult total;
    while (total.count < size) {
      const ReadResult r =
          ScriptedPort::Read(data + total.count, std::min(piece, size - total.count));
      total.count += r.count;
      total.end = r.end;
      if (r.end != ReadEnd::Complete) break;
    }
    return total;
  }

 private:
  Bytes chunks_;
  std::size_t next_ = 0;
};

struct CountingSink : IMessageSink {
  int shown = 0;
  void Show(const std::string&) override { ++shown; }
};

// A line that answers `response`, in pieces, and counts the messages shown.
struct ScriptedLine {
  ScriptedLine(const Bytes& response, const Bytes& chunks) {
    script.response.assign(response.begin(), response.end());
    link.makePort = [this, chunks] { return std::make_unique<ChunkedPort>(script, chunks); };
    link.messages = &sink;
  }
  ScriptedLine(const ScriptedLine&) = delete;
  test::Script script;
  CountingSink sink;
  LinkContext link;
};

// A response frame that Transact may call a success: length at most 8, all bytes there,
// checksum right.
bool WellFormed(const Bytes& r) {
  const std::size_t length = FrameView(r).length();
  if (!FrameView(r).hasLength() || length > kMaxResponsePayload ||
      r.size() < kFrameOverhead + length)
    return false;
  return FrameView(std::span(r).first(kFrameOverhead + length)).checksumOk();
}

void CheckTransaction(std::uint8_t requestLength, const Bytes& chunks, const Bytes& response) {
  ScriptedLine line(response, chunks);

  constexpr std::size_t kGuard = 16, kRoom = 8;
  std::uint8_t memory[kGuard + kRoom + kGuard];
  std::memset(memory, 0xCC, sizeof memory);
  std::uint8_t* buffer = memory + kGuard;
  std::memset(buffer, 0x01, requestLength);

  const bool ok = Transact(line.link, 0, 2, requestLength, buffer);
  for (std::size_t i = 0; i < kGuard; ++i) {
    FUZZ_CHECK(memory[i] == 0xCC);
    FUZZ_CHECK(memory[kGuard + kRoom + i] == 0xCC);
  }
  FUZZ_CHECK(line.script.openNow == 0);
  FUZZ_CHECK(line.sink.shown == (ok ? 0 : 1));
  if (ok) {
    FUZZ_CHECK(WellFormed(response));
    const auto payload = FrameView(response).payload();
    const std::size_t len = payload.size();
    FUZZ_CHECK(std::equal(buffer, buffer + len, payload.begin()));
    for (std::size_t i = len; i < requestLength; ++i) FUZZ_CHECK(buffer[i] == 0);
  }
}

void CheckParameterRead(std::size_t index, const Bytes& chunks, const Bytes& response) {
  ScriptedLine line(response, chunks);
  CPortSetting port;
  CDeviceParameters params(line.link, port);
  const ParameterInfo& p = Parameters()[index];
  const std::uint32_t before = 0xA5A5A5A5u & p.maxValue();
  p.set(params, before);

  const bool ok = TransferSession(params).ReadParameter(index);
  const std::uint32_t after = p.get(params);
  if (!ok) {
    FUZZ_CHECK(after == before);
    return;
  }
  FUZZ_CHECK(WellFormed(response));
  std::uint8_t expected[kMaxResponsePayload] = {};
  const auto payload = FrameView(response).payload();
  std::copy(payload.begin(), payload.end(), expected);
  FUZZ_CHECK(after == GetValue(expected, p.width));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t chunkCount = data[1] % 4;
  if (size < 2 + chunkCount) return 0;
  const Bytes chunks(data + 2, data + 2 + chunkCount);
  const Bytes response(data + 2 + chunkCount, data + size);
  CheckTransaction(static_cast<std::uint8_t>(data[0] % 9), chunks, response);
  CheckParameterRead(data[0] % kParameterCount, chunks, response);
  return 0;
}
