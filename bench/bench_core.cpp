// The cost of the core's own work per exchange: building and checking frames, and a whole
// transaction on an in-memory port that answers at once. Two kinds of in-memory port: the
// tests' scripted port and in-process device, which record everything they see (their
// bookkeeping is part of those figures), and lean ones here that record nothing, so that
// what is left is the core's own work, the making of the port object included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "config/command_table.h"
#include "config/device_parameters.h"
#include "config/port_setting.h"
#include "link/frame.h"
#include "link/transact.h"
#include "support/fake_device.h"
#include "support/scripted_port.h"

namespace {

using namespace zal;

void BM_BuildRequest(benchmark::State& state) {
  const std::uint8_t payload[4] = {0xC0, 0xD4, 0x01, 0x00};
  for (auto _ : state) benchmark::DoNotOptimize(BuildFrame(258, payload));
}
BENCHMARK(BM_BuildRequest);

// A request with the largest payload a transfer sends (four bytes), frame and checksum.
void BM_BuildRequestViewChecksum(benchmark::State& state) {
  std::uint8_t payload[4] = {0xC0, 0xD4, 0x01, 0x00};
  for (auto _ : state) {
    benchmark::DoNotOptimize(payload);
    const Frame frame = BuildFrame(0x0102, payload);
    benchmark::DoNotOptimize(Checksum(frame.view()));
  }
}
BENCHMARK(BM_BuildRequestViewChecksum);

void BM_CheckResponse(benchmark::State& state) {
  const std::uint8_t response[8] = {0x02, 0x00, 0x04, 0x60, 0xEA, 0x00, 0x00, 0x50};
  for (auto _ : state) benchmark::DoNotOptimize(FrameView(response).checksumOk());
}
BENCHMARK(BM_CheckResponse);

struct NoMessages : IMessageSink {
  void Show(const std::string&) override {}
};

// One read exchange, the port object made and released as for every exchange.
void BM_TransactScripted(benchmark::State& state) {
  const std::vector<std::uint8_t> answer = {0x02, 0x00, 0x04, 0x60, 0xEA, 0x00, 0x00, 0x50};
  test::Script script;
  NoMessages quiet;
  LinkContext link;
  link.makePort = [&] { return std::make_unique<test::ScriptedPort>(script); };
  link.messages = &quiet;
  std::uint8_t buffer[8] = {};
  for (auto _ : state) {
    script.response.assign(answer.begin(), answer.end());
    script.writes.clear();
    script.reads.clear();
    script.opened.clear();
    benchmark::DoNotOptimize(Transact(link, 0, 2, 4, buffer));
  }
}
BENCHMARK(BM_TransactScripted);

// A whole read transfer (15 exchanges) against the in-process device.
void BM_ReadTransferInProcess(benchmark::State& state) {
  test::FakeDevice device;
  NoMessages quiet;
  LinkContext link;
  link.makePort = [&] { return std::make_unique<test::FakeDevicePort>(device); };
  link.messages = &quiet;
  CPortSetting port;
  CDeviceParameters params(link, port);
  for (auto _ : state) {
    device.requests.clear();
    device.ports.clear();
    params.Session(true);
    benchmark::DoNotOptimize(params.ReadAll(nullptr));
    params.Session(false);
  }
  state.SetItemsProcessed(state.iterations() * 15);
}
BENCHMARK(BM_ReadTransferInProcess);

// A port that answers every exchange with the same frame and records nothing.
class ReplayPort : public ISerialPort {
 public:
  explicit ReplayPort(std::span<const std::uint8_t> answer) : answer_(answer) {}
  bool Open(const std::string&) override { return true; }
  bool ApplyLineSettings() override { return true; }
  bool ApplyTimeouts(const PortTimeouts&) override { return true; }
  std::size_t Write(const std::uint8_t*, std::size_t size) override { return size; }
  ReadResult Read(std::uint8_t* data, std::size_t size) override {
    ReadResult r;
    r.count = std::min(size, answer_.size() - pos_);
    std::memcpy(data, answer_.data() + pos_, r.count);
    pos_ += r.count;
    r.end = r.count == size ? ReadEnd::Complete : ReadEnd::TotalTimeout;
    return r;
  }
  void Close(bool) override {}
  OpenError LastOpenError() const override { return {}; }

 private:
  std::span<const std::uint8_t> answer_;
  std::size_t pos_ = 0;
};

// One read exchange on a port that records nothing: the transaction's own cost.
void BM_TransactLean(benchmark::State& state) {
  static constexpr std::uint8_t answer[] = {0x02, 0x00, 0x04, 0x60, 0xEA, 0x00, 0x00, 0x50};
  NoMessages quiet;
  LinkContext link;
  link.makePort = [] { return std::make_unique<ReplayPort>(answer); };
  link.messages = &quiet;
  std::uint8_t buffer[8] = {};
  for (auto _ : state) benchmark::DoNotOptimize(Transact(link, 0, 2, 4, buffer));
}
BENCHMARK(BM_TransactLean);

// A device in memory with no containers: it answers each request once its last byte is
// written, as the controller does, from the defaults.
struct LeanDevice {
  std::array<std::uint8_t, 4 + kMaxRequestPayload> request{};
  std::size_t requestSize = 0;
  Frame answer;
  std::size_t answerPos = 0;

  void Take(const std::uint8_t* data, std::size_t size) {
    size = std::min(size, request.size() - requestSize);
    std::memcpy(request.data() + requestSize, data, size);
    requestSize += size;
    const FrameView received({request.data(), requestSize});
    if (!received.complete()) return;
    const std::uint16_t code = received.code();
    std::uint8_t payload[4] = {};
    std::size_t length = 0;
    if (code == kBeginSession) {
      std::copy(kSessionTag.begin(), kSessionTag.end(), payload);
      length = kSessionTag.size();
    } else if (code == kReadFirmwareRev) {
      payload[0] = 7;
      length = 1;
    } else if (const ParameterInfo* p = FindParameterByCode(code); p && code == p->readCode) {
      PutValue(payload, p->defaultValue, p->width);
      length = static_cast<std::size_t>(p->width);
    }
    answer = BuildFrame(code, {payload, length});
    answerPos = 0;
    requestSize = 0;
  }
};

class LeanDevicePort : public ISerialPort {
 public:
  explicit LeanDevicePort(LeanDevice& device) : d_(device) {}
  bool Open(const std::string&) override { return true; }
  bool ApplyLineSettings() override { return true; }
  bool ApplyTimeouts(const PortTimeouts&) override { return true; }
  std::size_t Write(const std::uint8_t* data, std::size_t size) override {
    d_.Take(data, size);
    return size;
  }
  ReadResult Read(std::uint8_t* data, std::size_t size) override {
    ReadResult r;
    r.count = std::min(size, d_.answer.size - d_.answerPos);
    std::memcpy(data, d_.answer.bytes.data() + d_.answerPos, r.count);
    d_.answerPos += r.count;
    r.end = r.count == size ? ReadEnd::Complete : ReadEnd::TotalTimeout;
    return r;
  }
  void Close(bool) override {}
  OpenError LastOpenError() const override { return {}; }

 private:
  LeanDevice& d_;
};

// A whole transfer (15 exchanges) against the lean device: the core's own cost of a
// transfer; items per second counts exchanges.
template <bool Write>
void BM_TransferLean(benchmark::State& state) {
  LeanDevice device;
  NoMessages quiet;
  LinkContext link;
  link.makePort = [&] { return std::make_unique<LeanDevicePort>(device); };
  link.messages = &quiet;
  CPortSetting port;
  CDeviceParameters params(link, port);
  for (auto _ : state) {
    params.Session(true);
    benchmark::DoNotOptimize(Write ? params.WriteAll(nullptr) : params.ReadAll(nullptr));
    params.Session(false);
  }
  state.SetItemsProcessed(state.iterations() * 15);
}
// The names bench/run reads.
BENCHMARK(BM_TransferLean<false>)->Name("BM_ReadTransferLean");
BENCHMARK(BM_TransferLean<true>)->Name("BM_WriteTransferLean");

}  // namespace

BENCHMARK_MAIN();
