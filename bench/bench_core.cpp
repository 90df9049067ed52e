// The cost of the core's own work per exchange: building and checking frames, and a whole
// transaction on an in-memory port that answers at once. Two kinds of in-memory port: the
// tests' scripted port and in-process device, which record everything they see (their
// bookkeeping, and for the in-process device zalsim's responder, are part of those
// figures), and lean ones here that record nothing and replay the device's answers, so
// that what is left is the core's own work, the making of the port object included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "config/device_parameters.h"
#include "config/port_setting.h"
#include "device/serve.h"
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

// The answer to a read of ShutdownDelay: 60000 ms.
const Frame kReadAnswer = BuildFrame(2, std::array<std::uint8_t, 4>{0x60, 0xEA, 0x00, 0x00});

void BM_CheckResponse(benchmark::State& state) {
  const std::span<const std::uint8_t> response = kReadAnswer.view();
  for (auto _ : state) benchmark::DoNotOptimize(FrameView(response).checksumOk());
}
BENCHMARK(BM_CheckResponse);

struct NoMessages : IMessageSink {
  void Show(const std::string&) override {}
};

// One read exchange, the port object made and released as for every exchange.
void BM_TransactScripted(benchmark::State& state) {
  const std::span<const std::uint8_t> answer = kReadAnswer.view();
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
  NoMessages quiet;
  LinkContext link;
  link.makePort = [] { return std::make_unique<ReplayPort>(kReadAnswer.view()); };
  link.messages = &quiet;
  std::uint8_t buffer[8] = {};
  for (auto _ : state) benchmark::DoNotOptimize(Transact(link, 0, 2, 4, buffer));
}
BENCHMARK(BM_TransactLean);

// zalsim's device (tools/device) behind a port that records nothing. The device's own work
// (its responder writes zalsim's log line for every answer) stays out of the figure: each
// distinct request is served once, and its answer replayed for as long as the device keeps
// the same values; a kept write that changes one starts the replay over. What is timed is
// the core's work and a lookup among the transfer's fifteen requests.
class ReplayingDevice {
 public:
  void Take(const std::uint8_t* data, std::size_t size) {
    size = std::min(size, request_.bytes.size() - request_.size);
    std::memcpy(request_.bytes.data() + request_.size, data, size);
    request_.size += size;
    if (!FrameView(request_.view()).complete()) return;
    answer_ = &AnswerTo(request_);
    answerPos_ = 0;
    request_.size = 0;
  }

  std::size_t Give(std::uint8_t* data, std::size_t size) {
    if (!answer_) return 0;
    const std::size_t n = std::min(size, answer_->size - answerPos_);
    std::memcpy(data, answer_->bytes.data() + answerPos_, n);
    answerPos_ += n;
    return n;
  }

 private:
  struct Known {
    Frame request;
    Frame answer;
  };

  const Frame& AnswerTo(const Frame& request) {
    const auto same = [&](const Known& k) {
      return k.request.size == request.size &&
             std::memcmp(k.request.bytes.data(), request.bytes.data(), request.size) == 0;
    };
    for (std::size_t i = 0; i < knownCount_; ++i)
      if (same(known_[i])) return known_[i].answer;

    const sim::DeviceModel before = model_;
    const sim::Served served = sim::ServeRequest(model_, request.view(), {});
    if (!(model_ == before) || knownCount_ == known_.size()) knownCount_ = 0;
    Known& k = known_[knownCount_++];
    k.request = request;
    k.answer.size = std::min(served.transmission.bytes.size(), k.answer.bytes.size());
    std::copy_n(served.transmission.bytes.begin(), k.answer.size, k.answer.bytes.begin());
    return k.answer;
  }

  sim::DeviceModel model_;
  std::array<Known, 32> known_{};
  std::size_t knownCount_ = 0;
  Frame request_;
  const Frame* answer_ = nullptr;
  std::size_t answerPos_ = 0;
};

class LeanDevicePort : public ISerialPort {
 public:
  explicit LeanDevicePort(ReplayingDevice& device) : d_(device) {}
  bool Open(const std::string&) override { return true; }
  bool ApplyLineSettings() override { return true; }
  bool ApplyTimeouts(const PortTimeouts&) override { return true; }
  std::size_t Write(const std::uint8_t* data, std::size_t size) override {
    d_.Take(data, size);
    return size;
  }
  ReadResult Read(std::uint8_t* data, std::size_t size) override {
    ReadResult r;
    r.count = d_.Give(data, size);
    r.end = r.count == size ? ReadEnd::Complete : ReadEnd::TotalTimeout;
    return r;
  }
  void Close(bool) override {}
  OpenError LastOpenError() const override { return {}; }

 private:
  ReplayingDevice& d_;
};

// A whole transfer (15 exchanges) against the replaying device: the core's own cost of a
// transfer; items per second counts exchanges.
template <bool Write>
void BM_TransferLean(benchmark::State& state) {
  ReplayingDevice device;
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
