// The serial transaction against a scripted port: the outcomes a real peer cannot produce,
// and the exact order of writes, reads, messages and release.
#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <functional>

#include "link/transact.h"
#include "port_name_cases.h"
#include "support/scripted_port.h"

namespace zal {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::Script;

// One scripted exchange: the caller's buffer and how the script is set up. Then what must follow:
// the result, messages and buffer, each Write's bytes, the size asked of each Read, and the number
// of closes.
struct Case {
  const char* name;
  std::uint16_t code;
  std::uint8_t length;
  Bytes buffer;  // the caller's buffer before the call (10 bytes)
  std::function<void(Script&)> arrange;
  bool result;
  std::vector<std::string> messages;
  Bytes bufferAfter;
  std::vector<Bytes> writes;
  std::vector<std::size_t> reads;
  int closes;
};

// Test names carry the case's own name, not its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// A buffer beginning with three tag bytes and ending in AA BB, for a request of length 3. A
// refused setting must leave every one of its bytes as it was.
const Bytes kTag = {'Z', 'A', 'L', 0, 0, 0, 0, 0, 0xAA, 0xBB};
// Four zero request bytes followed by markers past the request length that every case must leave
// in place.
const Bytes kRead4 = {0, 0, 0, 0, 0x11, 0x22, 0x33, 0x44, 0xAA, 0xBB};
// A request of code 2 and length 4 goes out as four writes: the code low byte first, the length,
// the payload, and checksum 02+00+04 = 06.
const std::vector<Bytes> kRead4Writes = {{0x02, 0x00}, {0x04}, {0, 0, 0, 0}, {0x06}};
// Command field, length and checksum are read, but no payload, because the length was missing or
// refused.
const std::vector<std::size_t> kNoPayloadReads = {2, 1, 1};

// Replaces the bytes the scripted port hands out on reads.
void Respond(Script& s, Bytes bytes) { s.response.assign(bytes.begin(), bytes.end()); }

class TransactScripted : public testing::TestWithParam<Case> {};

TEST_P(TransactScripted, FollowsTheExchangeSteps) {
  const Case& c = GetParam();
  Script script;
  // A null arrange leaves the default script, which the NoAnswer case shows to be silent.
  if (c.arrange) c.arrange(script);
  test::RecordingSink sink;
  LinkContext link;
  // The factory holds the script by reference, so its records of writes, reads, opens and closes
  // are read here after Transact returns.
  link.makePort = [&] { return std::make_unique<test::ScriptedPort>(script); };
  link.messages = &sink;

  Bytes buffer = c.buffer;
  // Port index 1 is opened as COM2, as checked below.
  EXPECT_EQ(Transact(link, 1, c.code, c.length, buffer.data()), c.result);
  EXPECT_EQ(sink.shown, c.messages);
  EXPECT_EQ(buffer, c.bufferAfter);
  EXPECT_EQ(script.writes, c.writes);
  EXPECT_EQ(script.reads, c.reads);
  EXPECT_EQ(script.closes, c.closes);
  // openNow counts ports currently open; zero means none is left open, whether opening failed or
  // not.
  EXPECT_EQ(script.openNow, 0) << "the port is released on every path";
  EXPECT_EQ(script.opened, std::vector<std::string>{"COM2"});
}

// An open failure ends the exchange before any write, read or close, without a message. Refused
// line settings or time-outs still follow the four writes with one close, no reads and no message,
// and the tag case shows the buffer is not zeroed then. A short answer's payload read asks only
// for its own length, 2, and leaves zeros up to 4. A length over 8 gets no payload read, and a
// zero-length request skips the payload write.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, TransactScripted,
    testing::Values(Case{"OpenFails",
                         2,
                         4,
                         kRead4,
                         [](Script& s) { s.openFails = true; },
                         false,
                         {},
                         kRead4,
                         {},
                         {},
                         0},
                    Case{"LineSettingsRefused",
                         2,
                         4,
                         kRead4,
                         [](Script& s) { s.lineSettingsFail = true; },
                         false,
                         {},
                         kRead4,
                         kRead4Writes,
                         {},
                         1},
                    Case{"TimeoutsRefused",
                         2,
                         4,
                         kRead4,
                         [](Script& s) { s.timeoutsFail = true; },
                         false,
                         {},
                         kRead4,
                         kRead4Writes,
                         {},
                         1},
                    Case{"RefusedSettingsKeepTheSessionTag",
                         0xFFFE,
                         3,
                         kTag,
                         [](Script& s) { s.lineSettingsFail = true; },
                         false,
                         {},
                         kTag,
                         {{0xFE, 0xFF}, {0x03}, {'Z', 'A', 'L'}, {0xE7}},
                         {},
                         1},
                    Case{"FailedWritesAreNotExamined",
                         2,
                         4,
                         kRead4,
                         [](Script& s) {
                           s.writesFail = true;
                           // The writes fail but the answer is still read and accepted; checksum
                           // 02+00+04+60+EA = 0x150 gives 50.
                           Respond(s, {0x02, 0x00, 0x04, 0x60, 0xEA, 0x00, 0x00, 0x50});
                         },
                         true,
                         {},
                         {0x60, 0xEA, 0, 0, 0x11, 0x22, 0x33, 0x44, 0xAA, 0xBB},
                         kRead4Writes,
                         {2, 1, 4, 1},
                         1},
                    Case{"ShortPayloadZeroFillsUpToTheRequestLength",
                         2,
                         4,
                         kRead4,
                         [](Script& s) {
                           // Length 2 against a request of 4, checksum 02+00+02+10+27 = 3B.
                           Respond(s, {0x02, 0x00, 0x02, 0x10, 0x27, 0x3B});
                         },
                         true,
                         {},
                         {0x10, 0x27, 0, 0, 0x11, 0x22, 0x33, 0x44, 0xAA, 0xBB},
                         kRead4Writes,
                         {2, 1, 2, 1},
                         1},
                    Case{"NoAnswer",
                         2,
                         4,
                         kRead4,
                         nullptr,
                         false,
                         {"Read Error"},
                         {0, 0, 0, 0, 0x11, 0x22, 0x33, 0x44, 0xAA, 0xBB},
                         kRead4Writes,
                         kNoPayloadReads,
                         1},
                    Case{"HangUpIsAReadError",
                         2,
                         4,
                         kRead4,
                         [](Script& s) {
                           s.hangUpWhenEmpty = true;
                           // One payload byte arrives, then the port reports a hang-up once its
                           // answer runs out.
                           Respond(s, {0x02, 0x00, 0x04, 0x60});
                         },
                         false,
                         {"Read Error"},
                         {0x60, 0, 0, 0, 0x11, 0x22, 0x33, 0x44, 0xAA, 0xBB},
                         kRead4Writes,
                         {2, 1, 4, 1},
                         1},
                    Case{"ReadErrorWinsOverAChecksumThatWouldAlsoFail",
                         2,
                         4,
                         kRead4,
                         [](Script& s) {
                           // The payload stops after 60 EA, so the exchange ends on the read
                           // failure and no checksum is compared.
                           Respond(s, {0x02, 0x00, 0x04, 0x60, 0xEA});
                         },
                         false,
                         {"Read Error"},
                         {0x60, 0xEA, 0, 0, 0x11, 0x22, 0x33, 0x44, 0xAA, 0xBB},
                         kRead4Writes,
                         {2, 1, 4, 1},
                         1},
                    Case{"OverLongMatchingSumIsStillAChecksumError",
                         2,
                         4,
                         kRead4,
                         // 02 00 09 and then 0B: the byte after the length equals the header's sum.
                         [](Script& s) {
                           // No payload read follows the length 9. The exchange still fails as a
                           // checksum error, the length alone being refused.
                           Respond(s, {0x02, 0x00, 0x09, 0x0B, 1, 2, 3});
                         },
                         false,
                         {"Checksum Error"},
                         {0, 0, 0, 0, 0x11, 0x22, 0x33, 0x44, 0xAA, 0xBB},
                         kRead4Writes,
                         kNoPayloadReads,
                         1},
                    Case{"EmptyRequestIsThreeWritesAndLeavesTheBuffer",
                         0x0004,
                         0,
                         kRead4,
                         [](Script& s) {
                           // An answer of length 0 with checksum 04+00+00 = 04.
                           Respond(s, {0x04, 0x00, 0x00, 0x04});
                         },
                         true,
                         {},
                         kRead4,
                         {{0x04, 0x00}, {0x00}, {0x04}},
                         kNoPayloadReads,
                         1}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// Opening is made to fail so each exchange stops right after the port is asked for by name;
// script.opened must hold exactly that one name.
TEST(TransactPortName, IsComFollowedByTheIndexPlusOne) {
  for (const test::PortNameCase& c : test::kPortNameCases) {
    Script script;
    script.openFails = true;
    LinkContext link;
    link.makePort = [&] { return std::make_unique<test::ScriptedPort>(script); };
    std::uint8_t buffer[8] = {};
    EXPECT_FALSE(Transact(link, c.index, 2, 4, buffer));
    EXPECT_EQ(script.opened, std::vector<std::string>{c.name});
  }
}

// A request that went out is let go on the line: only after a failed read is pending output
// thrown away (so that closing does not wait out the driver's closing time).
TEST(TransactScriptedClose, DiscardsPendingOutputOnlyAfterAFailedRead) {
  // Each row sets up a script; discards tells whether the single close must throw pending output
  // away.
  struct Row {
    const char* name;
    std::function<void(Script&)> arrange;
    bool discards;
  };
  const std::vector<Row> rows = {
      {"line settings refused", [](Script& s) { s.lineSettingsFail = true; }, false},
      {"time-outs refused", [](Script& s) { s.timeoutsFail = true; }, false},
      {"success",
       [](Script& s) {
         Respond(s, {0x04, 0x00, 0x02, 0x60, 0xEA, 0x50});
       },
       false},
      {"read error", [](Script&) {}, true},
      {"checksum error",
       [](Script& s) {
         Respond(s, {0x04, 0x00, 0x02, 0x60, 0xEA, 0x51});
       },
       true},
  };
  for (const Row& row : rows) {
    Script script;
    row.arrange(script);
    test::RecordingSink sink;
    LinkContext link;
    link.makePort = [&] { return std::make_unique<test::ScriptedPort>(script); };
    link.messages = &sink;
    std::uint8_t buffer[8] = {};
    Transact(link, 0, 4, 2, buffer);
    // closeDiscards holds the flag of every Close call, so this also requires exactly one close
    // per exchange.
    EXPECT_EQ(script.closeDiscards, std::vector<bool>{row.discards}) << row.name;
  }
}

// Records what an observer is told.
struct Observer : IExchangeObserver {
  // One entry per record, in order. Response and message are copied out so they can be checked
  // after every exchange has finished.
  std::vector<ExchangeOutcome> outcomes;
  std::vector<Bytes> responses;
  std::vector<std::string> messages;
  void OnExchange(const ExchangeRecord& r) override {
    outcomes.push_back(r.outcome);
    responses.emplace_back(r.response.begin(), r.response.end());
    messages.emplace_back(r.message);
  }
};

// Four exchanges on one link: success, checksum error, silence, and a failed open.
TEST(TransactObserver, SeesEveryOutcomeWithTheBytesReceived) {
  Script script;
  test::RecordingSink sink;
  Observer observer;
  LinkContext link;
  link.makePort = [&] { return std::make_unique<test::ScriptedPort>(script); };
  link.messages = &sink;
  link.observer = &observer;
  std::uint8_t buffer[8] = {};

  Respond(script, {0x04, 0x00, 0x02, 0x60, 0xEA, 0x50});
  EXPECT_TRUE(Transact(link, 0, 4, 2, buffer));
  Respond(script, {0x04, 0x00, 0x02, 0x60, 0xEA, 0x51});
  EXPECT_FALSE(Transact(link, 0, 4, 2, buffer));
  // Clearing the response makes the third exchange silent.
  script.response.clear();
  EXPECT_FALSE(Transact(link, 0, 4, 2, buffer));
  script.openFails = true;
  EXPECT_FALSE(Transact(link, 0, 4, 2, buffer));

  EXPECT_EQ(observer.outcomes, (std::vector<ExchangeOutcome>{
                                   ExchangeOutcome::Success, ExchangeOutcome::ChecksumError,
                                   ExchangeOutcome::ReadError, ExchangeOutcome::OpenFailed}));
  // The failed exchange's record holds every byte received, the bad checksum included.
  EXPECT_EQ(observer.responses[1], (Bytes{0x04, 0x00, 0x02, 0x60, 0xEA, 0x51}));
  // A silent exchange's record carries no bytes.
  EXPECT_TRUE(observer.responses[2].empty());
  // Each record carries what its exchange showed, so that an observer needs no sink.
  EXPECT_EQ(observer.messages, (std::vector<std::string>{"", "Checksum Error", "Read Error", ""}));
  // The sink receives only the two failure messages; success and the failed open show nothing.
  EXPECT_EQ(sink.shown, (std::vector<std::string>{"Checksum Error", "Read Error"}));
}

// Once the link's halt is asked for, an exchange sends nothing and opens nothing, shows
// nothing, and its record says it was halted; before that, exchanges go out as ever.
TEST(TransactHalt, SendsNothingOnceAskedFor) {
  Script script;
  test::RecordingSink sink;
  Observer observer;
  Cancellation halt;
  LinkContext link;
  link.makePort = [&] { return std::make_unique<test::ScriptedPort>(script); };
  link.messages = &sink;
  link.observer = &observer;
  link.halt = &halt;
  std::uint8_t buffer[8] = {};

  Respond(script, {0x04, 0x00, 0x02, 0x60, 0xEA, 0x50});
  EXPECT_TRUE(Transact(link, 0, 4, 2, buffer));
  // From here on the halt is asked for, so the second exchange must neither open a port nor write.
  halt.Request(1);
  Respond(script, {0x04, 0x00, 0x02, 0x60, 0xEA, 0x50});
  EXPECT_FALSE(Transact(link, 0, 4, 2, buffer));

  // Only the first exchange opened a port.
  EXPECT_EQ(script.opened.size(), 1u);
  EXPECT_EQ(script.writes.size(), 4u) << "the first exchange's four pieces only";
  EXPECT_EQ(observer.outcomes,
            (std::vector<ExchangeOutcome>{ExchangeOutcome::Success, ExchangeOutcome::Halted}));
  // The halted exchange shows no message.
  EXPECT_TRUE(sink.shown.empty());
}

// A front end that installed no port factory: the exchange fails before anything is sent,
// says why, and no port of the application's is looked for instead.
TEST(TransactWithoutPortFactory, FailsAtOnceWithAMessage) {
  // The exact text the sink and standard error must show.
  const std::string message =
      "No serial port can be opened: this program has no serial port support installed. "
      "This is a fault of the program; please report it.";
  test::RecordingSink sink;
  Observer observer;
  LinkContext link;
  link.messages = &sink;
  link.observer = &observer;
  // The buffer is left as it was, since nothing was read.
  Bytes buffer = kRead4;
  EXPECT_FALSE(Transact(link, 1, 2, 4, buffer.data()));
  EXPECT_EQ(sink.shown, std::vector<std::string>{message});
  EXPECT_EQ(buffer, kRead4);
  EXPECT_EQ(observer.outcomes, std::vector<ExchangeOutcome>{ExchangeOutcome::OpenFailed});

  // A link with no sink of its own says it on standard error.
  testing::internal::CaptureStderr();
  // A default LinkContext has no factory and no sink, so the message goes to standard error
  // followed by a newline.
  EXPECT_FALSE(Transact(LinkContext{}, 1, 2, 4, buffer.data()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), message + "\n");
}

}  // namespace
}  // namespace zal
