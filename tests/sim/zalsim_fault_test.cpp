// zalsim's faults, seen from the program's end of the line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "fault_cases.h"
#include "sim_fixture.h"

namespace zal::sim {
namespace {

using namespace std::chrono_literals;

// The cases of the fault table that zalsim can be asked for over its line.
std::vector<FaultCase> OnTheLine() {
  std::vector<FaultCase> cases;
  for (const FaultCase& c : kFaultCases)
    if (c.request) cases.push_back(c);
  return cases;
}

class Fault : public SimTest, public ::testing::WithParamInterface<FaultCase> {};

// Each fault on the request's code, then a firmware query that the fault leaves alone. The
// bytes up to the query's answer are exactly what the fault made of the request's answer:
// nothing missing, nothing extra.
TEST_P(Fault, ChangesWhatComesBack) {
  const FaultCase& c = GetParam();
  Start({"--fault", c.rule, "--narrow-bytes", std::to_string(c.narrowBytes)});
  line_->send(test::ParseHexBytes(c.request));
  line_->send(test::ParseHexBytes(kFirmwareQuery));
  const std::string expected =
      std::string(c.sent) + (*c.sent ? " " : "") + std::string(kFirmwareAnswer);
  EXPECT_EQ(test::HexBytes(line_->receive(test::ParseHexBytes(expected).size())), expected);
  EXPECT_TRUE(sim_->waitForStderr("[fault " +
                                  std::string(c.rule).substr(0, std::string(c.rule).find(':'))));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, Fault, ::testing::ValuesIn(OnTheLine()));

TEST_F(SimTest, AFaultForAllCodesTakesEveryAnswer) {
  Start({"--fault", "bad-checksum:all"});
  EXPECT_EQ(Exchange(kBegin, 7), "FE FF 03 5A 41 4C E8");
  EXPECT_EQ(Exchange(kFirmwareQuery, 5), "01 00 01 07 0A");
  EXPECT_EQ(Exchange(kReadShutdownDelay, 8), "02 00 04 C0 D4 01 00 9C");
}

TEST_F(SimTest, ASilentDeviceStillActsOnTheRequest) {
  Start({"--fault", "silent:271"});
  line_->send(test::ParseHexBytes("0F 01 04 81 A9 03 00 41"));  // BootTime <- 240001
  EXPECT_EQ(Exchange("0F 00 04 00 00 00 00 13", 8), "0F 00 04 81 A9 03 00 40");
  EXPECT_EQ(sim_->state()["BootTime"], "240001");
}

TEST_F(SimTest, AForgetfulDeviceAcknowledgesButKeepsItsValue) {
  Start({"--fault", "forget:271"});
  EXPECT_EQ(Exchange("0F 01 04 81 A9 03 00 41", 4), "0F 01 00 10");  // BootTime <- 240001
  EXPECT_EQ(Exchange("0F 00 04 00 00 00 00 13", 8), "0F 00 04 80 A9 03 00 3F");
  EXPECT_TRUE(sim_->state().empty()) << "no write was kept, so there is nothing to save";

  // Other codes are kept as usual.
  EXPECT_EQ(Exchange("0A 01 02 48 00 55", 4), "0A 01 00 0B");  // LowBattLevel <- 72
  const auto state = sim_->state();
  EXPECT_EQ(state.at("LowBattLevel"), "72");
  EXPECT_EQ(state.at("BootTime"), "240000");
}

TEST_F(SimTest, AHangupCutsTheAnswerAndComesBackOnANewLine) {
  Start({"--fault", "hangup:2"});
  const std::string first = sim_->devicePath();
  line_->send(test::ParseHexBytes(kReadShutdownDelay));
  EXPECT_EQ(test::HexBytes(line_->receive(8)), "02 00 04 C0") << "the first half of the answer";
  EXPECT_TRUE(line_->hungUp());

  const std::string second = sim_->waitForNewDevice();
  ASSERT_FALSE(second.empty()) << sim_->stderrText();
  EXPECT_NE(second, first);
  EXPECT_EQ(std::filesystem::read_symlink(sim_->linkPath()), second);

  line_ = std::make_unique<test::SerialLine>(sim_->linkPath());
  EXPECT_EQ(Exchange(kFirmwareQuery, 5), kFirmwareAnswer);
  EXPECT_EQ(sim_->stop(), 0);
  EXPECT_FALSE(std::filesystem::is_symlink(sim_->linkPath()));
}

// Lower bounds only: the faults wait on purpose, and a busy machine can only add to that.
TEST_F(SimTest, ALateAnswerWaitsBeforeItsFirstByte) {
  Start({"--fault", "late:2", "--late-ms", "400"});
  const auto sent = std::chrono::steady_clock::now();
  line_->send(test::ParseHexBytes(kReadShutdownDelay));
  EXPECT_EQ(test::HexBytes(line_->receive(1)), "02");
  EXPECT_GE(std::chrono::steady_clock::now() - sent, 400ms);
}

TEST_F(SimTest, ATrickledAnswerSpacesItsBytes) {
  Start({"--fault", "trickle:1"});
  const auto sent = std::chrono::steady_clock::now();
  EXPECT_EQ(Exchange(kFirmwareQuery, 5), kFirmwareAnswer);
  EXPECT_GE(std::chrono::steady_clock::now() - sent, 4 * 200ms);
}

}  // namespace
}  // namespace zal::sim
