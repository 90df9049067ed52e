// A port held across the exchanges of a run: one open, the same frames.
#include "platform/serial/held_serial_port.h"

#include <gtest/gtest.h>

#include "config/port_setting.h"
#include "config/device_parameters.h"
#include "link/transact.h"
#include "fake_device.h"
#include "scripted_port.h"

namespace zal {
namespace {

// The in-process device, with the calls that open, close and flush the port counted.
struct Counts {
  int opens = 0, closes = 0, discards = 0;
  std::vector<bool> closedDiscarding;
};

class CountingPort : public test::FakeDevicePort {
 public:
  CountingPort(test::FakeDevice& d, Counts& c) : FakeDevicePort(d), c_(c) {}
  bool Open(const std::string& name) override {
    ++c_.opens;
    return FakeDevicePort::Open(name);
  }
  void Close(bool discard) override {
    ++c_.closes;
    c_.closedDiscarding.push_back(discard);
  }
  void DiscardInput() override { ++c_.discards; }

 private:
  Counts& c_;
};

TEST(HeldSerialPort, AWholeReadOpensOnceAndSendsTheFramesOfFreshPorts) {
  // Every exchange on a port of its own, as the program does it.
  test::FakeDevice fresh;
  LinkContext freshLink;
  freshLink.makePort = [&] { return std::make_unique<test::FakeDevicePort>(fresh); };
  CPortSetting setting;
  setting.m_nPort = 2;
  CDeviceParameters a(freshLink, setting);
  ASSERT_TRUE(a.Session(true) & a.ReadAll(nullptr) & a.Session(false));

  test::FakeDevice device;
  Counts counts;
  HeldSerialPort held(std::make_unique<CountingPort>(device, counts));
  LinkContext link;
  link.makePort = [&] { return held.Lend(); };
  CDeviceParameters b(link, setting);
  ASSERT_TRUE(b.Session(true) & b.ReadAll(nullptr) & b.Session(false));

  EXPECT_EQ(device.requests, fresh.requests) << "the same frames, byte for byte";
  EXPECT_EQ(device.requests.size(), 15u);
  EXPECT_EQ(counts.opens, 1);
  EXPECT_EQ(counts.discards, 14) << "every exchange after the first starts without stale input";
  EXPECT_EQ(counts.closes, 0) << "held until the run releases it";
  EXPECT_TRUE(held.IsOpen());
  held.Release();
  EXPECT_EQ(counts.closes, 1);
  EXPECT_EQ(counts.closedDiscarding, std::vector<bool>{false});
  EXPECT_EQ(device.ports, std::vector<std::string>{"COM3"});
}

TEST(HeldSerialPort, AFailedOpenOrAVanishedPortIsOpenedAfreshByTheNextExchange) {
  test::Script script;
  script.openFails = true;
  HeldSerialPort held(std::make_unique<test::ScriptedPort>(script));
  EXPECT_FALSE(held.Lend()->Open("COM1"));
  EXPECT_FALSE(held.IsOpen());
  script.openFails = false;
  EXPECT_TRUE(held.Lend()->Open("COM1"));
  EXPECT_TRUE(held.Lend()->Open("COM1"));
  EXPECT_EQ(script.opened.size(), 2u);

  // The adapter goes: the read reports a hang-up, and the next exchange opens again.
  script.hangUpWhenEmpty = true;
  {
    auto port = held.Lend();
    std::uint8_t b[2];
    EXPECT_EQ(port->Read(b, 2).end, ReadEnd::Disconnected);
    port->Close(true);
  }
  EXPECT_EQ(script.closes, 0);
  EXPECT_TRUE(held.Lend()->Open("COM1"));
  EXPECT_EQ(script.closes, 1) << "the vanished port was closed before the new open";
  EXPECT_EQ(script.opened.size(), 3u);

  // Another name is another port.
  EXPECT_TRUE(held.Lend()->Open("COM2"));
  EXPECT_EQ(script.opened.back(), "COM2");
  EXPECT_EQ(script.openNow, 1);
}

}  // namespace
}  // namespace zal
