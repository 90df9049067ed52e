// zalctl's configuration files and zalsim's state file follow one rule: the table of
// support/config_text_rules.h, run through both tools.
#include "cli_fixture.h"
#include "support/config_text_rules.h"

namespace zalctl::test {
namespace {

using zal::test::TextRuleCase;
using zal::test::TextRuleCases;

// One simulator serves every case because verify only reads the device; each case rewrites
// rule.ini.
TEST_F(CliTest, ZalctlFilesFollowTheConfigurationTextRule) {
  Sim sim;  // the device defaults: ShutdownDelay 120000
  sim.Start();
  for (const TextRuleCase& c : TextRuleCases()) {
    SCOPED_TRACE(c.what);
    const std::string file = WriteFile("rule.ini", c.text);
    const CliResult r = Zalctl({"verify", file, "-p", sim.path()});
    if (c.line == 0) {
      EXPECT_EQ(r.status, 3) << r.err;
      EXPECT_NE(Squeezed(r.out).find(" ShutdownDelay 120000 60000\n"), std::string::npos) << r.out;
    } else {
      // A refused file exits 2 and names the file and the rule's line before the rule's own words.
      EXPECT_EQ(r.status, 2) << r.out;
      EXPECT_NE(r.err.find("zalctl: " + file + ", line " + std::to_string(c.line) + ": "),
                std::string::npos)
          << r.err;
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
  }
}

TEST_F(CliTest, ZalsimStateFilesFollowTheConfigurationTextRule) {
  for (const TextRuleCase& c : TextRuleCases()) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh simulator, since the state text is read when the simulator starts.
    Sim sim;
    sim.process().writeStateText(c.text);
    const std::string state = sim.process().statePath();
    if (c.line == 0) {
      ASSERT_NO_THROW(sim.Start());
      const CliResult r = Zalctl({"read", "-p", sim.path()});
      EXPECT_EQ(r.status, 0) << r.err;
      // An accepted state file must set the device, so read prints the 60000 the state file gave.
      EXPECT_NE(r.out.find("\nShutdownDelay=60000\n"), std::string::npos) << r.out;
    } else {
      // A refused state file is run directly with --state, because the simulator must exit 2
      // rather than start.
      const zal::test::SimRun run = zal::test::SimProcess::Run({"--state", state});
      EXPECT_EQ(run.exitStatus, 2) << run.err;
      EXPECT_NE(run.err.find(state + ", line " + std::to_string(c.line) + ": "), std::string::npos)
          << run.err;
      EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
  }
}

}  // namespace
}  // namespace zalctl::test
