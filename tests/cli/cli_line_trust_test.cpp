// zalctl on lines whose answers are not what they seem: a device that answers a read with
// fewer payload bytes than the value is wide, and a line that only echoes the requests.
// Neither may become a write that the user did not ask for.
#include "cli_fixture.h"
#include "config/command_table.h"

namespace zalctl::test {
namespace {

using zal::test::SessionAround;

class LineTrust : public CliTest {};

struct ShortCase {
  const char* name;
  int payloadBytes;    // what the answer to the read of BootTime carries
  const char* answer;  // that answer, as the trace shows it
  const char* readAs;  // the value it gives, the missing high bytes zero
};

// BootTime 123000 is 0x0001E078: two bytes leave 0xE078, none leave 0.
TEST_F(LineTrust, AShortAnswerIsReportedAndNeverWrittenBack) {
  const ShortCase cases[] = {
      {"no payload", 0, "0F 00 00 0F", "0"},
      {"two bytes", 2, "0F 00 02 78 E0 69", "57464"},
  };
  for (const ShortCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sim sim({"--fault", "narrow:15", "--narrow-bytes", std::to_string(c.payloadBytes)});
    sim.State({{"BootTime", "123000"}});
    sim.Start();
    const CliResult r = Zalctl({"--json", "--trace", "set", "Aux=3", "-p", sim.path()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sim.Received(34),
              Concat({kReadSession, SessionAround({"0B 01 01 03 10"}), kReadSession}))
        << "Aux alone is written";
    const auto state = sim.state();
    EXPECT_EQ(state.at("BootTime"), "123000");
    EXPECT_EQ(state.at("Aux"), "3");

    const std::string shortLine = std::string(" < ") + c.answer +
                                  "  ok, a short answer: " + std::to_string(c.payloadBytes) +
                                  " of BootTime's 4 bytes, the missing high bytes taken as zero";
    std::size_t told = 0;
    for (const std::string& line : Lines(r.err)) told += line.find(shortLine) != std::string::npos;
    EXPECT_EQ(told, 2u) << "in the read and in the read-back\n" << r.err;

    const std::string bytes = std::to_string(c.payloadBytes);
    EXPECT_NE(
        r.out.find("\"shortAnswers\":[{\"name\":\"BootTime\",\"payloadBytes\":" + bytes +
                   ",\"width\":4,\"readBack\":false},{\"name\":\"BootTime\",\"payloadBytes\":" +
                   bytes + ",\"width\":4,\"readBack\":true}]"),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(std::string("{\"name\":\"BootTime\",\"before\":") + c.readAs +
                         ",\"target\":" + c.readAs + ",\"after\":" + c.readAs +
                         ",\"result\":\"unchanged\"}"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("BootTime: the device's answer carried " + bytes +
                         " of its 4 bytes; taken as " + c.readAs),
              std::string::npos)
        << "a note says so\n"
        << r.out;
  }
}

TEST_F(LineTrust, AValueNamedAsTheDeviceHoldsItIsNotWritten) {
  Sim sim;
  sim.State({{"Aux", "3"}});
  sim.Start();
  const std::string file = WriteFile("same.ini", "[ZAL]\nAux=3\nBeepTime=10000\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"set", "Aux=3", "BeepTime=10s"}, {"write", file}}) {
    SCOPED_TRACE(args[0]);
    const CliResult r = Zalctl(Concat({args, {"-p", sim.path()}}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(Squeezed(r.out).find("0 changed and verified, 12 unchanged"), std::string::npos)
        << r.out;
  }
  EXPECT_EQ(sim.Received(30), Concat({kReadSession, kReadSession})) << "two reads, no write";
}

struct EchoCase {
  std::vector<std::string> args;
  Frames frames;    // what reaches the line before zalctl gives up
  std::string out;  // standard output, after the port's name
};

TEST_F(LineTrust, ALineThatEchoesIsNoDevice) {
  const std::string file = WriteFile("backup.ini", "[ZAL]\nAux=2\n");
  const EchoCase cases[] = {
      {{"read"}, kReadSession, ""},
      {{"set", "Aux=2"}, kReadSession, ""},
      {{"write", file}, kReadSession, ""},
      {{"verify", file}, kReadSession, ""},
      {{"probe"},
       {zal::test::kBeginFrame, zal::test::kFirmwareQueryFrame, zal::test::kEndFrame},
       "the line echoes what it sends (a loopback or a modem): no ZAL device answers\n"},
  };
  for (const EchoCase& c : cases) {
    SCOPED_TRACE(c.args[0]);
    Sim sim({"--fault", "echo:all"});
    sim.Start();
    const CliResult r = Zalctl(Concat({c.args, {"-p", sim.path()}}));
    EXPECT_EQ(r.status, 1) << r.err;
    if (c.out.empty()) {
      EXPECT_EQ(r.out, "");
      EXPECT_NE(
          r.err.find(
              "zalctl: " + sim.path() +
              ": the line echoes what it sends (a loopback or a modem): no ZAL device answers"),
          std::string::npos)
          << r.err;
    } else {
      EXPECT_EQ(Squeezed(r.out), sim.path() + " " + c.out);
    }
    EXPECT_EQ(sim.Received(c.frames.size()), c.frames);
  }
}

// Every answer but the end's is byte for byte its request: the begin's tag comes back, the
// firmware revision is the 'Z' (90) the query carries, every value is 0. The end's answer
// has no payload, so the session is a device's.
TEST_F(LineTrust, AnswersThatEqualTheirRequestsAreADeviceWhenTheSessionIsNot) {
  std::map<std::string, std::string> zeros;
  for (const zal::ParameterInfo& p : zal::Parameters()) zeros[std::string(p.key)] = "0";
  Sim sim({"--firmware", "90"});
  sim.State(zeros);
  sim.Start();
  const CliResult r = Zalctl({"read", "-p", sim.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("[ZAL]\nFirmwareRev=90\nShutdownDelay=0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nBootTime=0\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace zalctl::test
