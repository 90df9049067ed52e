// Several devices at once: one report per port, the worst status for the run.
#include "cli_fixture.h"

namespace zalctl::test {
namespace {

// Tests zalctl with several simulated devices in one run, where each -p port gets its own report
// in the order given. Each test starts its Sims and runs zalctl once across all the ports. It then
// checks the per-port output, the state of each Sim and the frames they received. The fixture adds
// nothing to CliTest.
class Batch : public CliTest {};

TEST_F(Batch, FourDevicesOneSilentEachGetsItsOwnReport) {
  Sim a, b, silent({"--fault", "silent:all"}), d;
  for (Sim* s : {&a, &b, &silent, &d}) s->Start();
  const CliResult r = Zalctl({"--json", "set", "BeepTime=20s", "-p", a.path(), "-p", b.path(), "-p",
                              silent.path(), "-p", d.path()});
  // One silent port out of four sets the run's status to 1, while the other three devices still
  // get the write.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zalctl: no device answers on " + silent.path() + "\n");

  const std::vector<std::string> lines = Lines(r.out);
  // With --json there is one line per port in the order given, and the silent port has a line too.
  ASSERT_EQ(lines.size(), 4u) << r.out;
  const Sim* sims[] = {&a, &b, &silent, &d};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(sims[i]->path());
    EXPECT_TRUE(lines[i].starts_with("{\"version\":2,\"port\":\"" + sims[i]->path() + "\""))
        << lines[i];
  }
  for (const Sim* s : {&a, &b, &d}) {
    const std::string& line = lines[s == &d ? 3 : s == &b ? 1 : 0];
    EXPECT_NE(line.find("\"status\":0,\"result\":\"ok\",\"firmware\":7"), std::string::npos)
        << line;
    EXPECT_NE(line.find("{\"name\":\"BeepTime\",\"before\":10000,\"target\":20000,\"after\":20000,"
                        "\"result\":\"changed\"}"),
              std::string::npos)
        << line;
    EXPECT_EQ(s->state().at("BeepTime"), "20000");
  }
  EXPECT_NE(
      lines[2].find(
          "\"status\":1,\"result\":\"no device answers; nothing was written\",\"firmware\":null"),
      std::string::npos)
      << lines[2];
  // The silent Sim is checked against this single frame, the same opening frame the answering Sim
  // gets in the probe test.
  EXPECT_EQ(silent.Received(1), (Frames{"FE FF 03 5A 41 4C E7"}));
}

TEST_F(Batch, ReadPrintsOneFileForEachPortUnderItsName) {
  Sim a, b({"--firmware", "4"});
  a.State({{"Aux", "9"}});
  a.Start();
  b.Start();
  const CliResult r = Zalctl({"read", "-p", a.path(), "-p", b.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  // Each port's file opens with a "; port" line, then [ZAL] and its FirmwareRev; b is started with
  // firmware 4.
  const std::string first = "; " + a.path() + "\n[ZAL]\nFirmwareRev=7\n";
  const std::string second = "; " + b.path() + "\n[ZAL]\nFirmwareRev=4\n";
  ASSERT_TRUE(r.out.starts_with(first)) << r.out;
  const std::size_t at = r.out.find(second);
  ASSERT_NE(at, std::string::npos) << r.out;
  // Splitting at b's header keeps a's Aux=9 on a's side, while b's part shows the default Aux=1.
  EXPECT_NE(r.out.substr(0, at).find("\nAux=9\n"), std::string::npos);
  EXPECT_NE(r.out.substr(at).find("\nAux=1\n"), std::string::npos);
}

TEST_F(Batch, ProbeTellsWhereADeviceAnswers) {
  Sim a, silent({"--fault", "silent:all"});
  a.Start();
  silent.Start();
  const CliResult r =
      Zalctl({"probe", "-p", a.path(), "-p", silent.path(), "-p", "/dev/zal-no-such-port"});
  // Status is 0 with one answering port among three; below, a lone silent port gives 1.
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(Squeezed(r.out));
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[0], a.path() + " a ZAL device answers, firmware revision 7");
  EXPECT_EQ(lines[1], silent.path() + " no device answers");
  EXPECT_EQ(lines[2], "/dev/zal-no-such-port no such device /dev/zal-no-such-port");
  EXPECT_EQ(a.Received(3),
            (Frames{"FE FF 03 5A 41 4C E7", "01 00 01 5A 5C", "FF FF 03 5A 41 4C E8"}));

  const CliResult none = Zalctl({"probe", "-p", silent.path()});
  EXPECT_EQ(none.status, 1);
}

}  // namespace
}  // namespace zalctl::test
