// What zalctl writes for others to read: JSON, hex, trace lines, the progress line and the
// exit status of a batch.
#include <gtest/gtest.h>

#include "batch.h"
#include "console.h"
#include "json_writer.h"
#include "trace.h"

namespace zalctl {
namespace {

TEST(JsonWriter, EscapesWhatJsonCannotHoldAsItIs) {
  // Quote and backslash are escaped with a backslash, and \n, \t and \r by letter.
  EXPECT_EQ(JsonWriter::Quote("a\"b\\c"), R"("a\"b\\c")");
  EXPECT_EQ(JsonWriter::Quote("line\nnext\ttab\r"), R"("line\nnext\ttab\r")");
  EXPECT_EQ(JsonWriter::Quote(std::string("\x01\x1f\x7f", 3)), R"("\u0001\u001f\u007f")");
  // Valid multi-byte UTF-8 passes through unchanged.
  EXPECT_EQ(JsonWriter::Quote("/dev/serial/by-id/usb-Prolific_\xC3\xA9"),
            "\"/dev/serial/by-id/usb-Prolific_\xC3\xA9\"");
  // Bytes that are no UTF-8 (a stray continuation, a cut sequence, an overlong '/', a
  // surrogate) would make the whole document invalid.
  EXPECT_EQ(JsonWriter::Quote("\x80|\xE2\x82|\xC0\xAF|\xED\xA0\x80"),
            "\"\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD|\xEF\xBF\xBD\xEF\xBF\xBD|"
            "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");
}

TEST(JsonWriter, SeparatesMembersAndElements) {
  JsonWriter j;
  // The writer tracks whether a container already holds something and writes the comma itself. The
  // empty object in the array still gets its separator, and Number keeps values up to 4294967295
  // exact.
  j.BeginObject().Key("a").Number(4294967295u).Key("b").BeginArray().Bool(true).Null();
  j.BeginObject().EndObject().String("x").EndArray().Key("c").BeginObject().Key("d").Number(0);
  j.EndObject().EndObject();
  EXPECT_EQ(j.str(), R"({"a":4294967295,"b":[true,null,{},"x"],"c":{"d":0}})");
}

TEST(Trace, ShowsBothFramesAndHowTheExchangeEnded) {
  const std::uint8_t request[] = {0x02, 0x00, 0x04, 0, 0, 0, 0, 0x06};
  const std::uint8_t response[] = {0x02, 0x00, 0x04};
  zal::ExchangeRecord r{
      0, 2, request, response, zal::ExchangeOutcome::ReadError, {}, zal::ReadEnd::IntervalTimeout};
  const auto t = std::chrono::system_clock::now();
  // One line per frame, > for the request and < for the response. Each line carries the time
  // stamp, the port and the bytes in hex, then a label or how the exchange ended.
  const std::string lines = TraceLines("COM1", r, t, t);
  const std::string stamp = TimeOfDay(t);
  EXPECT_EQ(lines,
            stamp + " COM1 > 02 00 04 00 00 00 00 06  read ShutdownDelay\n" + stamp +
                " COM1 < 02 00 04  Read Error: the answer stopped after 3 bytes, then silence");

  r.response = {};
  // When the port did not open, only the request line is written, marked as not sent.
  r.outcome = zal::ExchangeOutcome::OpenFailed;
  EXPECT_EQ(
      TraceLines("COM1", r, t, t),
      stamp +
          " COM1 > 02 00 04 00 00 00 00 06  read ShutdownDelay  (not sent: the port did not open)");
}

TEST(Trace, NamesEveryCommandTheProgramSends) {
  EXPECT_EQ(CommandLabel(0xFFFE), "0xFFFE (begin session)");
  EXPECT_EQ(CommandLabel(0xFFFF), "0xFFFF (end session)");
  EXPECT_EQ(CommandLabel(1), "0x0001 (read FirmwareRev)");
  EXPECT_EQ(CommandLabel(0x010A), "0x010A (write LowBattLevel)");
  EXPECT_EQ(CommandLabel(11), "0x000B (read Aux)");
  // An unknown code still shows as four-digit upper-case hex.
  EXPECT_EQ(CommandLabel(3), "0x0003 (unknown command)");
}

TEST(Progress, OneBarForOnePortACountForEach) {
  // A single port gets a bar with one cell per item, # for each one done (12 cells for 12 items).
  EXPECT_EQ(RenderProgress({{"COM1", "read", 5, 12}}, 80), "COM1 read [#####.......] 5/12");
  EXPECT_EQ(RenderProgress({{"COM1", "write", 12, 12}}, 80), "COM1 write [############] 12/12");
  // With several ports there is no bar, only a count for each.
  EXPECT_EQ(
      RenderProgress({{"/dev/ttyUSB0", "read", 3, 12}, {"/dev/ttyUSB1", "verify", 0, 12}}, 80),
      "/dev/ttyUSB0 read 3/12  /dev/ttyUSB1 verify 0/12");
  // A line that would wrap could not be redrawn in place.
  const std::string narrow = RenderProgress(
      {{"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "read", 1, 12}}, 40);
  // Width 40 gives 39 characters, one short of the width, so the line never wraps. An over-long
  // name is cut and ends in "...".
  EXPECT_EQ(narrow.size(), 39u);
  EXPECT_TRUE(narrow.ends_with("..."));
}

TEST(CombinedStatus, TheWorstPortCounts) {
  struct Case {
    std::vector<int> statuses;
    int expected;
  };
  // By these cases, status 2 outranks 1, 1 outranks 3, and any nonzero status outranks 0; it is
  // not simply the largest.
  const Case cases[] = {
      {{0}, 0}, {{0, 0, 0, 0}, 0}, {{0, 3}, 3}, {{3, 1, 0}, 1}, {{1, 2, 3}, 2}, {{3, 3}, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(CombinedStatus(Command::Write, c.statuses), c.expected);
  // probe: found where any device answers
  EXPECT_EQ(CombinedStatus(Command::Probe, {1, 0, 1, 1}), 0);
  EXPECT_EQ(CombinedStatus(Command::Probe, {1, 1, 1, 1}), 1);
}

}  // namespace
}  // namespace zalctl
