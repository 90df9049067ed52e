/*
 * Tests ParseCommandLine, which turns zalsim's arguments into a CommandLine. The CommandLine holds
 * an action (Run, Help, Version or Error), the parsed SimOptions and an error text. Each option
 * with a value is accepted both as "--name value" and as "--name=value", and -q sets quiet. With
 * no arguments the action is Run and the defaults apply. A bad value or an unknown argument gives
 * Error with a message that says what was expected. Help and version decide the action even when
 * an argument after them is unknown.
 */
#include "sim_options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zal::sim {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

// Wraps the call so a brace list of literals becomes the vector of string_view it takes.
CommandLine Parse(std::vector<std::string_view> args) { return ParseCommandLine(args); }

TEST(SimOptions, TakesEveryOptionInBothSpellings) {
  // Mixes separate and "=" spellings, plain flags and a repeated --fault.
  const CommandLine c =
      Parse({"--link", "/tmp/ttyZAL", "--state=/tmp/s.ini", "--firmware", "12", "--pace", "--fault",
             "silent:2", "--fault=late:all", "--log", "/tmp/f.log", "--log-times",
             "--turnaround=25", "--late-ms", "300", "--silent-after-writes", "3", "-q"});
  // The error text is printed if the parse did not end in Run.
  ASSERT_EQ(c.action, CommandLine::Action::Run) << c.error;
  const SimOptions& o = c.options;
  EXPECT_EQ(o.linkPath, "/tmp/ttyZAL");
  EXPECT_EQ(o.statePath, "/tmp/s.ini");
  EXPECT_EQ(o.logPath, "/tmp/f.log");
  EXPECT_TRUE(o.logTimes);
  EXPECT_EQ(o.firmwareRev, std::optional<std::uint8_t>(12));
  EXPECT_TRUE(o.pace);
  EXPECT_TRUE(o.quiet);
  // Plain numbers are read as milliseconds, so 25 becomes 25ms.
  EXPECT_EQ(o.turnaround, 25ms);
  EXPECT_EQ(o.lateDelay, 300ms);
  EXPECT_EQ(o.silentAfterWrites, std::optional<unsigned>(3));
  // Fault rules are kept in the order given: "silent:2" has code 2, and "all" has no code
  // (nullopt).
  EXPECT_THAT(o.faults, ::testing::ElementsAre(FaultRule{FaultKind::Silent, 2},
                                               FaultRule{FaultKind::Late, std::nullopt}));
}

TEST(SimOptions, DefaultsWithoutArguments) {
  const CommandLine c = Parse({});
  ASSERT_EQ(c.action, CommandLine::Action::Run);
  EXPECT_FALSE(c.options.pace);
  EXPECT_FALSE(c.options.quiet);
  EXPECT_FALSE(c.options.logTimes);
  EXPECT_EQ(c.options.firmwareRev, std::nullopt);
  EXPECT_EQ(c.options.turnaround, 0ms);
  // Without --late-ms, a late fault waits 1500 ms.
  EXPECT_EQ(c.options.lateDelay, 1500ms);
  EXPECT_TRUE(c.options.faults.empty());
  EXPECT_FALSE(c.options.silentAfterWrites) << "a device that never falls silent";
}

TEST(SimOptions, RefusesBadArgumentsWithAReason) {
  struct Case {
    std::vector<std::string_view> args;
    const char* message;
  } cases[] = {
      {{"--firmware", "256"}, "0 to 255"},
      {{"--firmware", "seven"}, "0 to 255"},
      {{"--turnaround", "-1"}, "milliseconds"},
      {{"--late-ms", "600001"}, "milliseconds"},
      {{"--silent-after-writes", "some"}, "a number of writes"},
      {{"--fault", "silent"}, "KIND:CODE"},
      {{"--fault", "loud:2"}, "unknown fault kind"},
      {{"--log"}, "needs a value"},
      {{"--link="}, "needs a file name"},
      {{"--pace=yes"}, "takes no value"},
      {{"--bogus"}, "unknown argument '--bogus'"},
      {{"/dev/pts/3"}, "unknown argument '/dev/pts/3'"},
  };
  // Every case must end in Error, with the expected phrase anywhere in the message; even a flag
  // with a value it does not take, like --pace=yes, is refused.
  for (const Case& c : cases) {
    const CommandLine parsed = Parse(c.args);
    // The first argument is printed to tell which case failed.
    EXPECT_EQ(parsed.action, CommandLine::Action::Error) << c.args[0];
    EXPECT_THAT(parsed.error, HasSubstr(c.message)) << c.args[0];
  }
}

TEST(SimOptions, HelpAndVersionStopTheParse) {
  // --help wins even though --bogus follows it, which would otherwise be an error.
  EXPECT_EQ(Parse({"--pace", "--help", "--bogus"}).action, CommandLine::Action::Help);
  EXPECT_EQ(Parse({"-h"}).action, CommandLine::Action::Help);
  EXPECT_EQ(Parse({"--version"}).action, CommandLine::Action::Version);
}

}  // namespace
}  // namespace zal::sim
