// The cost of the core's own work per exchange: building and checking frames, and a whole
// transaction on an in-memory port that answers at once.
#include <benchmark/benchmark.h>

#include "config/device_parameters.h"
#include "app/port_setting.h"
#include "link/frame.h"
#include "link/transact.h"
#include "unit/fake_device.h"
#include "unit/scripted_port.h"

namespace {

using namespace zal;

void BM_BuildRequest(benchmark::State& state) {
  const std::uint8_t payload[4] = {0xC0, 0xD4, 0x01, 0x00};
  for (auto _ : state) benchmark::DoNotOptimize(BuildRequest(258, payload));
}
BENCHMARK(BM_BuildRequest);

void BM_CheckResponse(benchmark::State& state) {
  const std::uint8_t payload[4] = {0x60, 0xEA, 0x00, 0x00};
  for (auto _ : state) benchmark::DoNotOptimize(CheckResponse(0x02, 0x00, 4, payload, 0x50));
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

}  // namespace

BENCHMARK_MAIN();
