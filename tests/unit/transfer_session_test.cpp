// The transfer session's record stream: one record per exchange, in the order the frames go
// out, each with the request as it reached the device, the outcome with the words shown to
// the user, and the answer's length; and what the transfer comes to. Against the in-process
// device, with the request frames worked out by hand (support/session_frames.h).
#include "config/transfer_session.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "config/command_table.h"
#include "config/port_setting.h"
#include "support/fake_device.h"
#include "support/hex.h"
#include "support/scripted_port.h"
#include "support/session_frames.h"

namespace zal {
namespace {

using test::Bytes;
using test::FrameBytes;

std::string StepWords(const SessionRecord& r) {
  switch (r.step) {
    case SessionStep::Begin: return "begin";
    case SessionStep::FirmwareQuery: return "firmware";
    case SessionStep::End: return "end";
    case SessionStep::Read:
    case SessionStep::Write:
      return std::string(r.step == SessionStep::Read ? "read " : "write ") +
             std::string(Parameters().at(*r.parameter).key);
  }
  return "?";
}

std::string OutcomeWords(const ExchangeRecord& e) {
  switch (e.outcome) {
    case ExchangeOutcome::Success: return "ok, " + std::to_string(*e.answerLength) + " bytes";
    case ExchangeOutcome::OpenFailed: return "not opened";
    case ExchangeOutcome::LineSettingsRefused: return "settings refused";
    case ExchangeOutcome::ReadError:
    case ExchangeOutcome::ChecksumError: return "\"" + std::string(e.message) + "\"";
    case ExchangeOutcome::Halted: return "halted";
  }
  return "?";
}

// Each record as one line: "read Aux 0B 00 01 00 0C -> ok, 1 bytes", with the words the
// records carried and the answers' lengths the reads' records told. A stop is asked for
// once `stopAfter` records have come.
struct RecordLog : ISessionWatcher {
  std::vector<std::string> lines;
  std::vector<std::string> words;
  AnswerLengths readLengths{};
  Cancellation stop;
  std::size_t stopAfter = 0;
  void OnSessionExchange(const SessionRecord& r) override {
    const ExchangeRecord& e = r.exchange;
    EXPECT_EQ(r.parameter.has_value(), r.step == SessionStep::Read || r.step == SessionStep::Write);
    lines.push_back(StepWords(r) + " " + test::HexBytes(e.request) + " -> " + OutcomeWords(e));
    if (!e.message.empty()) words.emplace_back(e.message);
    if (r.step == SessionStep::Read) readLengths.at(*r.parameter) = e.answerLength;
    if (lines.size() == stopAfter) stop.Request(15);
  }
};

// `frame` with its checksum one too high.
Bytes BadChecksumOf(Bytes frame) {
  ++frame.back();
  return frame;
}

enum class Move { Read, Write };

struct Case {
  const char* name;
  Move move;
  ParameterChoice chosen;
  /// Answers of the test's own, by code; nothing for silence.
  std::map<std::uint16_t, std::optional<Bytes>> answers;
  std::size_t stopAfter;  ///< records before a stop is asked for; 0 for none
  std::vector<std::string> records;
  bool ok, stopped;
  bool halt = false;  ///< the stop is the link's halt instead of the session's
};

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

ParameterChoice Rows(std::initializer_list<std::size_t> rows) {
  ParameterChoice chosen;
  for (std::size_t row : rows) chosen[row] = true;
  return chosen;
}

const std::string kBegun[] = {"begin FE FF 03 5A 41 4C E7 -> ok, 3 bytes",
                              "firmware 01 00 01 5A 5C -> ok, 1 bytes"};
const std::string kEnded = "end FF FF 03 5A 41 4C E8 -> ok, 0 bytes";

std::vector<std::string> Session(std::vector<std::string> middle) {
  middle.insert(middle.begin(), std::begin(kBegun), std::end(kBegun));
  middle.push_back(kEnded);
  return middle;
}

const Case kCases[] = {
    {"every read answered",
     Move::Read,
     kAllParameters,
     {},
     0,
     Session({"read ShutdownDelay 02 00 04 00 00 00 00 06 -> ok, 4 bytes",
              "read TurnOnSettle 04 00 02 00 00 06 -> ok, 2 bytes",
              "read TurnOffSettle 05 00 02 00 00 07 -> ok, 2 bytes",
              "read ShortPress 06 00 02 00 00 08 -> ok, 2 bytes",
              "read LongPress 07 00 02 00 00 09 -> ok, 2 bytes",
              "read LowBattSettle 09 00 02 00 00 0B -> ok, 2 bytes",
              "read LowBattLevel 0A 00 02 00 00 0C -> ok, 2 bytes",
              "read Aux 0B 00 01 00 0C -> ok, 1 bytes",
              "read BeepTime 0C 00 04 00 00 00 00 10 -> ok, 4 bytes",
              "read OnTimeLimit 0D 00 04 00 00 00 00 11 -> ok, 4 bytes",
              "read MinOffTime 0E 00 04 00 00 00 00 12 -> ok, 4 bytes",
              "read BootTime 0F 00 04 00 00 00 00 13 -> ok, 4 bytes"}),
     true,
     false},
    {"a read error, a checksum error and a short answer stop nothing",
     Move::Read,
     Rows({0, 1, 2, 3}),
     {{2, FrameBytes(2, {0x10, 0x27})},            // 2 of its 4 bytes
      {4, std::nullopt},                           // silence
      {5, BadChecksumOf(FrameBytes(5, {1, 2}))}},  // checksum one too high
     0,
     Session({"read ShutdownDelay 02 00 04 00 00 00 00 06 -> ok, 2 bytes",
              "read TurnOnSettle 04 00 02 00 00 06 -> \"Read Error\"",
              "read TurnOffSettle 05 00 02 00 00 07 -> \"Checksum Error\"",
              "read ShortPress 06 00 02 00 00 08 -> ok, 2 bytes"}),
     false,
     false},
    {"the chosen writes in transfer order",
     Move::Write,
     Rows({11, 0, 7}),
     {},
     0,
     Session({"write ShutdownDelay 02 01 04 C0 D4 01 00 9C -> ok, 0 bytes",
              "write Aux 0B 01 01 01 0E -> ok, 0 bytes",
              "write BootTime 0F 01 04 80 A9 03 00 40 -> ok, 0 bytes"}),
     true,
     false},
    {"a failed write stops none after it",
     Move::Write,
     Rows({0, 7}),
     {{0x0102, std::nullopt}},
     0,
     Session({"write ShutdownDelay 02 01 04 C0 D4 01 00 9C -> \"Read Error\"",
              "write Aux 0B 01 01 01 0E -> ok, 0 bytes"}),
     false,
     false},
    {"a stop during the third write: no fourth, the end still goes",
     Move::Write,
     kAllParameters,
     {},
     5,
     Session({"write ShutdownDelay 02 01 04 C0 D4 01 00 9C -> ok, 0 bytes",
              "write TurnOnSettle 04 01 02 E8 03 F2 -> ok, 0 bytes",
              "write TurnOffSettle 05 01 02 10 27 3F -> ok, 0 bytes"}),
     false,
     true},
    {"a stop during the begin: no parameter is read",
     Move::Read,
     kAllParameters,
     {},
     1,
     Session({}),
     false,
     true},
    {"a halt of the link during the first read: no second, and the end is not sent",
     Move::Read,
     kAllParameters,
     {},
     3,
     {kBegun[0], kBegun[1], "read ShutdownDelay 02 00 04 00 00 00 00 06 -> ok, 4 bytes",
      "end FF FF 03 5A 41 4C E8 -> halted"},
     false,
     true,
     true},
};

class TransferSessionRecords : public testing::TestWithParam<Case> {};

TEST_P(TransferSessionRecords, OneRecordPerExchangeAsTheFramesWentOut) {
  const Case& c = GetParam();
  test::FakeDevice device;
  device.override = c.answers;
  test::RecordingSink shown;
  LinkContext link;
  link.makePort = [&device] { return std::make_unique<test::FakeDevicePort>(device); };
  link.messages = &shown;
  CPortSetting port;
  CDeviceParameters params(link, port);
  RecordLog log;
  log.stopAfter = c.stopAfter;
  if (c.halt) link.halt = &log.stop;

  TransferSession session(
      params, {.chosen = c.chosen, .stop = c.halt ? nullptr : &log.stop, .watcher = &log});
  session.Begin();
  const TransferResult result = c.move == Move::Read ? session.Read() : session.Write();
  session.End();

  EXPECT_EQ(log.lines, c.records);
  EXPECT_EQ(result.ok, c.ok);
  EXPECT_EQ(result.stopped, c.stopped);
  // The records' requests are what reached the device (a halted one reached nothing), and
  // their words what the user saw.
  test::Frames received;
  for (const Bytes& r : device.requests) received.push_back(test::HexBytes(r));
  std::vector<std::string> sent;
  for (const std::string& line : log.lines)
    if (!line.ends_with("-> halted")) sent.push_back(line);
  ASSERT_EQ(received.size(), sent.size());
  for (std::size_t i = 0; i < received.size(); ++i)
    EXPECT_TRUE(sent[i].find(" " + received[i] + " -> ") != std::string::npos) << sent[i];
  EXPECT_EQ(log.words, shown.shown);
  // A read's result tells each answer's length as its record did; nothing where it failed
  // or where nothing was read.
  EXPECT_EQ(result.answerLengths, log.readLengths);
}

INSTANTIATE_TEST_SUITE_P(Cases, TransferSessionRecords, testing::ValuesIn(kCases),
                         [](const auto& info) {
                           std::string name;
                           for (char ch : std::string(info.param.name))
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           return name;
                         });

}  // namespace
}  // namespace zal
