// Whole transfers, each behaviour run twice: against the in-process device behind the port
// interface, and against the simulated device on a pseudo-terminal. The frames each device
// received, what it keeps, and what the parameter set holds afterwards.
#include <gtest/gtest.h>

#include <list>

#include "config/port_setting.h"
#include "config/command_table.h"
#include "config/device_parameters.h"
#include "sim_link.h"
#include "support/hex.h"
#include "support/session_frames.h"
#include "support/sim_process.h"
#include "support/fake_device.h"

namespace zal {
namespace {

using namespace std::chrono_literals;
using test::Frames;

/// How the devices of one test start.
struct DeviceSetup {
  std::vector<std::string> ports = {"COM1"};
  std::map<std::string, std::string> state = {};  ///< parameter values other than the defaults
  int firmware = 7;
  std::vector<std::string> faults = {};  ///< as zalsim's --fault takes them, in order
};

// The in-process device, one for each port name.
class InProcess {
 public:
  // Each port name gets its own entry in the map, created on first use. The state values are
  // parsed as decimal text and the firmware is cast to one byte. Faults are added in the order
  // given. The returned link builds a RoutingPort over this same map, so every port the parameters
  // open reaches these devices.
  LinkContext Start(const DeviceSetup& setup, IMessageSink* sink) {
    for (const std::string& name : setup.ports) {
      test::FakeDevice& d = devices_[name];
      for (const auto& [key, value] : setup.state)
        d.SetValue(key, static_cast<std::uint32_t>(std::stoul(value)));
      d.model.setFirmwareRev(static_cast<std::uint8_t>(setup.firmware));
      for (const std::string& rule : setup.faults) d.AddFault(rule);
    }
    LinkContext link;
    // A fresh RoutingPort is made on each call, and it captures this. The device behind it is
    // chosen only when Open names a port.
    link.makePort = [this] { return std::make_unique<RoutingPort>(devices_); };
    link.messages = sink;
    return link;
  }
  // The expected count goes unused here because the in-process device records requests as they
  // arrive; only the simulated device has to wait for them.
  Frames Received(const std::string& port, std::size_t) {
    Frames frames;
    // Each recorded request is turned into the same hex text as the Frames the tests compare
    // against.
    for (const auto& r : devices_.at(port).requests) frames.push_back(test::HexBytes(r));
    return frames;
  }
  std::string Value(const std::string& port, const std::string& key) {
    // Returns the stored number as decimal text, so one expected string such as "300000" holds for
    // both device kinds.
    return std::to_string(devices_.at(port).Value(key));
  }

 private:
  // Opens the device of the port's name; a name without one cannot be opened.
  class RoutingPort : public ISerialPort {
   public:
    explicit RoutingPort(std::map<std::string, test::FakeDevice>& devices) : devices_(devices) {}
    bool Open(const std::string& name) override {
      const auto it = devices_.find(name);
      // A name without a device fails before port_ is set. The other overrides dereference port_,
      // so they need a successful Open first.
      if (it == devices_.end()) return false;
      // A new FakeDevicePort is made on each open, but it wraps the device kept in the map.
      // Requests and values therefore survive a close and a reopen, as when the port changes
      // between transfers.
      port_ = std::make_unique<test::FakeDevicePort>(it->second);
      return port_->Open(name);
    }
    bool ApplyLineSettings() override { return port_->ApplyLineSettings(); }
    bool ApplyTimeouts(const PortTimeouts& t) override { return port_->ApplyTimeouts(t); }
    std::size_t Write(const std::uint8_t* data, std::size_t size) override {
      return port_->Write(data, size);
    }
    ReadResult Read(std::uint8_t* data, std::size_t size) override {
      return port_->Read(data, size);
    }
    void Close(bool discard) override { port_->Close(discard); }
    // Always reports a default-constructed OpenError.
    OpenError LastOpenError() const override { return {}; }

   private:
    std::map<std::string, test::FakeDevice>& devices_;
    std::unique_ptr<test::FakeDevicePort> port_;
  };

  std::map<std::string, test::FakeDevice> devices_;
};

// zalsim, one for each port name.
class Simulated {
 public:
  // One SimProcess is started per port name, with -q, the firmware revision and a --fault pair for
  // each rule. The state file is written before start, and only when the setup gives values. The
  // paths that start returns are handed to LinkTo, keyed by port name.
  LinkContext Start(const DeviceSetup& setup, IMessageSink* sink) {
    std::map<std::string, std::string> devices;
    for (const std::string& name : setup.ports) {
      std::vector<std::string> args = {"-q", "--firmware", std::to_string(setup.firmware)};
      for (const std::string& rule : setup.faults) args.insert(args.end(), {"--fault", rule});
      // std::list keeps each SimProcess at a fixed address as more are emplaced, so the raw
      // pointers in byPort_ stay valid.
      test::SimProcess& sim = sims_.emplace_back(args);
      if (!setup.state.empty()) sim.writeState(setup.state);
      devices[name] = sim.start();
      byPort_[name] = &sim;
    }
    return test::LinkTo(devices, sink);
  }
  Frames Received(const std::string& port, std::size_t expected) {
    // Unlike the in-process device, this waits until the simulator has logged the expected number
    // of frames.
    return byPort_.at(port)->waitForLogLines(expected);
  }
  std::string Value(const std::string& port, const std::string& key) {
    const auto state = byPort_.at(port)->state();
    const auto it = state.find(key);
    // A key missing from the simulator's state gives an empty string.
    return it == state.end() ? "" : it->second;
  }

 private:
  std::list<test::SimProcess> sims_;
  std::map<std::string, test::SimProcess*> byPort_;
};

// StepIt advances both pos and steps, while SetPos moves only pos. After a transfer, steps counts
// the StepIt calls, and pos is the last position set plus the steps taken since.
struct Steps : IProgressSink {
  int pos = -1, steps = 0;
  void SetRange(int, int) override {}
  void SetPos(int p) override { pos = p; }
  void SetStep(int) override {}
  void StepIt() override {
    ++pos;
    ++steps;
  }
};

template <typename Devices>
class Transfers : public testing::Test {
 protected:
  // The devices start first, and the link timeouts are shortened before params_ is built, so the
  // parameters are made from the finished link. Start must run before Transfer, which dereferences
  // params_.
  CDeviceParameters& Start(const DeviceSetup& setup) {
    link_ = devices.Start(setup, &messages);
    port.m_nPort = 0;  // COM1
    // Failures take half a second each rather than the device link's seconds.
    link_.timeouts.readInterval = 500ms;
    link_.timeouts.readConstant = 500ms;
    params_.emplace(link_, port);
    return *params_;
  }
  bool Transfer(bool write, IProgressSink* progress = nullptr) {
    // Every transfer runs inside a session. Only the result of ReadAll or WriteAll is returned;
    // the results of both Session calls are ignored.
    params_->Session(true);
    const bool ok = write ? params_->WriteAll(progress) : params_->ReadAll(progress);
    params_->Session(false);
    return ok;
  }

  Devices devices;
  test::RecordedMessages messages;
  CPortSetting port;
  LinkContext link_;
  std::optional<CDeviceParameters> params_;
};

using Devices = testing::Types<InProcess, Simulated>;
class DeviceNames {
 public:
  template <typename T>
  static std::string GetName(int) {
    // Gives each instantiation a readable name in test listings.
    return std::is_same_v<T, InProcess> ? "InProcess" : "Simulated";
  }
};
TYPED_TEST_SUITE(Transfers, Devices, DeviceNames);

// The read leaves 15 frames on the device. The device's record keeps growing, so 30 are expected
// after the write, and only the last 15 are compared with the write session.
TYPED_TEST(Transfers, ReadThenWriteRoundTrip) {
  CDeviceParameters& params =
      this->Start({.state = {{"ShutdownDelay", "60000"}, {"Aux", "3"}, {"LowBattLevel", "115"}},
                   .firmware = 9});
  Steps progress;
  ASSERT_TRUE(this->Transfer(false, &progress));
  EXPECT_EQ(progress.pos, 12);
  EXPECT_EQ(params.m_byFirmwareRev, 9);
  EXPECT_EQ(params.m_dwShutdownDelay, 60000u);
  EXPECT_EQ(params.m_byAux, 3);
  EXPECT_EQ(params.m_wLowBattLevel, 115);
  EXPECT_EQ(this->devices.Received("COM1", 15), test::kReadSession);

  // Only these two members change between the transfers. Aux, which the test never sets, goes back
  // with the value 3 that the read fetched.
  params.m_dwBootTime = 300000;
  params.m_wLongPress = 65535;
  ASSERT_TRUE(this->Transfer(true));
  const Frames frames = this->devices.Received("COM1", 30);
  ASSERT_EQ(frames.size(), 30u);
  // The device's own values go back, the hidden one included.
  EXPECT_EQ(Frames(frames.begin() + 15, frames.end()),
            test::SessionAround(
                test::Replacing(test::kDefaultWriteFrames, {{0, "02 01 04 60 EA 00 00 51"},
                                                            {4, "07 01 02 FF FF 08"},
                                                            {6, "0A 01 02 73 00 80"},
                                                            {7, "0B 01 01 03 10"},
                                                            {11, "0F 01 04 E0 93 04 00 8B"}})));
  EXPECT_EQ(this->devices.Value("COM1", "BootTime"), "300000");
  EXPECT_EQ(this->devices.Value("COM1", "LongPress"), "65535");
  EXPECT_EQ(this->devices.Value("COM1", "Aux"), "3");
  EXPECT_TRUE(this->messages.shown.empty());
}

TYPED_TEST(Transfers, AFailedExchangeInTheMiddleLeavesItsMemberAndTheRestIsRead) {
  // A silent fault on one exchange fails the read as a whole, yet all 15 requests still go out and
  // the 12 progress steps still happen.
  CDeviceParameters& params = this->Start(
      {.state = {{"LowBattLevel", "99"}, {"BeepTime", "7000"}}, .faults = {"silent:10"}});
  Steps progress;
  EXPECT_FALSE(this->Transfer(false, &progress));
  EXPECT_EQ(this->devices.Received("COM1", 15), test::kReadSession) << "nothing stops early";
  EXPECT_EQ(params.m_wLowBattLevel, 70) << "the failed read keeps the default";
  EXPECT_EQ(params.m_dwBeepTime, 7000u) << "the reads after it still happen";
  EXPECT_EQ(progress.steps, 12);
  EXPECT_EQ(this->messages.shown, std::vector<std::string>{"Read Error"});
}

TYPED_TEST(Transfers, FirmwareIsStoredOnlyWhenBothBeginExchangesSucceed) {
  // The fault spoils the second of the two opening exchanges. The firmware value preset to 77 must
  // survive, and the device receives exactly two frames.
  CDeviceParameters& params = this->Start({.firmware = 4, .faults = {"bad-checksum:1"}});
  params.m_byFirmwareRev = 77;
  EXPECT_FALSE(params.Session(true));
  EXPECT_EQ(params.m_byFirmwareRev, 77);
  EXPECT_EQ(this->messages.shown, std::vector<std::string>{"Checksum Error"});
  EXPECT_EQ(this->devices.Received("COM1", 2),
            (Frames{test::kBeginFrame, test::kFirmwareQueryFrame}));
}

TYPED_TEST(Transfers, FirmwareIsStoredWhenBothBeginExchangesSucceed) {
  CDeviceParameters& params = this->Start({.firmware = 4});
  EXPECT_TRUE(params.Session(true));
  EXPECT_EQ(params.m_byFirmwareRev, 4);
}

TYPED_TEST(Transfers, APortChangedBetweenTransfersCarriesAllFifteenExchanges) {
  // Two devices run side by side. Index 0 reaches COM1 and index 3 reaches COM4, and each device's
  // record holds only the frames sent to it.
  CDeviceParameters& params = this->Start({.ports = {"COM1", "COM4"}});
  this->port.m_nPort = 0;
  EXPECT_TRUE(this->Transfer(false));
  this->port.m_nPort = 3;
  EXPECT_TRUE(this->Transfer(true));
  EXPECT_EQ(this->devices.Received("COM4", 15), test::SessionAround(test::kDefaultWriteFrames));
  EXPECT_EQ(this->devices.Received("COM1", 15), test::kReadSession)
      << "nothing of the second transfer went to COM1";
  // The parameter set ends up holding the port index that was in use for the last transfer.
  EXPECT_EQ(params.m_nPort, 3);
}

TYPED_TEST(Transfers, WithNoDeviceEveryExchangeFailsOnItsOwn) {
  struct Outcomes : IExchangeObserver {
    std::vector<std::uint16_t> codes;
    std::vector<ExchangeOutcome> outcomes;
    void OnExchange(const ExchangeRecord& r) override {
      codes.push_back(r.command);
      outcomes.push_back(r.outcome);
    }
  } observed;
  this->Start({.faults = {"silent:all"}});
  // The observer is attached after Start, directly on the fixture's link_.
  this->link_.observer = &observed;
  EXPECT_FALSE(this->Transfer(true));
  // The full order of the fifteen exchanges of a write session, each recorded even though none is
  // answered.
  EXPECT_EQ(observed.codes, (std::vector<std::uint16_t>{0xFFFE, 1, 258, 260, 261, 262, 263, 265,
                                                        266, 267, 268, 269, 270, 271, 0xFFFF}));
  EXPECT_EQ(observed.outcomes, std::vector<ExchangeOutcome>(15, ExchangeOutcome::ReadError));
  // Each failed exchange shows its own message box, so fifteen failures give fifteen boxes.
  EXPECT_EQ(this->messages.shown, std::vector<std::string>(15, "Read Error"));
  // The query carries the zero that the unanswered begin left.
  EXPECT_EQ(
      this->devices.Received("COM1", 15),
      test::Replacing(test::SessionAround(test::kDefaultWriteFrames), {{1, "01 00 01 00 02"}}))
      << "the requests went out on the line";
}

}  // namespace
}  // namespace zal
