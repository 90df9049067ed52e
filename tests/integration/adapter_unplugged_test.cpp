// The device's side of the line goes away in the middle of a transfer (an adapter pulled
// out) and comes back under the same name.
#include <gtest/gtest.h>

#include "config/port_setting.h"
#include "config/device_parameters.h"
#include "sim_link.h"
#include "support/sim_process.h"

namespace zal {
namespace {

TEST(AdapterUnplugged, TheTransferEndsWithAReadErrorAndTheNextOneWorks) {
  // The answer to LongPress (code 7) stops half-way and the line hangs up; a new line opens
  // at once behind the same link, as udev's by-id link follows a re-plugged adapter.
  test::SimProcess sim({"--fault", "hangup:7"});
  sim.writeState({{"BootTime", "123000"}});
  sim.start();
  test::RecordedMessages messages;
  const LinkContext link = test::LinkTo({{"COM1", sim.linkPath()}}, &messages);
  CPortSetting port;
  port.m_nPort = 0;
  CDeviceParameters params(link, port);

  params.Session(true);
  EXPECT_FALSE(params.ReadAll(nullptr));
  params.Session(false);
  EXPECT_EQ(messages.shown, std::vector<std::string>{"Read Error"});
  EXPECT_FALSE(sim.waitForNewDevice().empty());
  EXPECT_EQ(params.m_wLongPress, 4000) << "the cut-off read keeps the member";
  EXPECT_EQ(params.m_dwBootTime, 123000u) << "the line that came back answered the rest";

  messages.shown.clear();
  params.m_dwBootTime = 200000;
  params.Session(true);
  EXPECT_TRUE(params.WriteAll(nullptr));
  params.Session(false);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(sim.state()["BootTime"], "200000");
}

}  // namespace
}  // namespace zal
