// The fault matrix: every misbehaviour zalsim can be asked for, on a read and on a write,
// with what a user sees and what the device holds afterwards. One table for both front
// ends: fault_matrix_zalctl_test.cpp runs each row through zalctl, and
// fault_matrix_dialog_test.cpp through the program's main dialog.
//
// A row's truth follows from the device link's time-outs: a read of n bytes ends at the
// latest 1000 + 50 n ms after it began, or once more than 1000 ms pass after a byte without
// the next. An answer's first byte 1500 ms late misses the 1100 ms of the first read (the
// answer's two code bytes); the reads after it take the late bytes in the wrong places, and
// the exchange fails. 550 ms late, halfway through those 1100 ms, is in time. One byte every 200 ms
// stays within every interval (1000 ms) and within every read's total (the longest answer, 8 bytes,
// is read in pieces of 2, 1, 4 and 1 bytes). Apart from `forget`, zalsim changes only its answer:
// the device still does what it was asked, so a failed write exchange has written its value.
#pragma once

#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace zal::test {

enum class Transfer { Read, Write };

/// The main dialog's fields afterwards. After a read: the device's values, or still the
/// defaults it started with. After a write: the values written, shown again in the fields'
/// own formats, or the text as the user typed it.
enum class Fields { Refreshed, Kept };

/// What zalctl prints on standard output.
enum class Printed {
  Nothing,
  Configuration,                 ///< read: the device's configuration file
  ConfigurationWithoutFirmware,  ///< the same without FirmwareRev, which was not fetched
  AllVerified,                   ///< write: every value written and read back as written
  OneDidNotTake,                 ///< the same, but OnTimeLimit read back with its old value
};

struct FaultRow {
  const char* name;
  const char* fault;  ///< zalsim's --fault
  Transfer transfer;
  int lateMs;  ///< zalsim's --late-ms; 0 for its default

  // The program: the message boxes of the transfer, in order, and the fields afterwards.
  std::vector<std::string> boxes;
  Fields fields;
  const char* firmwareShown;

  // zalctl: `read`, or `write -` with the new values; "{port}" stands for the device.
  int status;
  std::vector<std::string> errors;  ///< standard error, line by line
  Printed printed;
  std::size_t frames;  ///< the frames the device received (a write: Aux, unchanged, is not sent)

  /// The device afterwards: after a read the values it started with, after a write those
  /// written, but for these entries.
  std::map<std::string, std::string> deviceExcept;
};

/// Rows go by their names in test listings.
inline void PrintTo(const FaultRow& row, std::ostream* os) { *os << row.name; }

/// The device's values before every row; Aux is one the program never shows.
inline const std::map<std::string, std::string> kDeviceState = {
    {"ShutdownDelay", "90000"}, {"TurnOnSettle", "1500"},
    {"TurnOffSettle", "12000"}, {"ShortPress", "800"},
    {"LongPress", "5000"},      {"LowBattSettle", "15000"},
    {"LowBattLevel", "115"},    {"Aux", "3"},
    {"BeepTime", "20000"},      {"OnTimeLimit", "1800000"},
    {"MinOffTime", "7000"},     {"BootTime", "180000"},
};
/// Its firmware revision (zalsim's --firmware).
inline constexpr const char* kFirmware = "9";

/// What a write sends: every value but Aux changed, Aux as the device had it.
inline const std::map<std::string, std::string> kWritten = {
    {"ShutdownDelay", "60000"}, {"TurnOnSettle", "500"},
    {"TurnOffSettle", "2000"},  {"ShortPress", "250"},
    {"LongPress", "3000"},      {"LowBattSettle", "20000"},
    {"LowBattLevel", "72"},     {"Aux", "3"},
    {"BeepTime", "30000"},      {"OnTimeLimit", "1200000"},
    {"MinOffTime", "8000"},     {"BootTime", "300000"},
};

/// Rows whose truth depends on time run on the device link's own time-outs wherever the
/// front end would otherwise shorten them; the others come out the same either way. A
/// hang-up is one of them: zalsim keeps the line up for 500 ms after the first half of the
/// answer, which the link's 1000 ms between bytes outlast, so the read ends on the hang-up
/// (a shorter wait would end it on silence, and the next exchange would meet the hang-up).
inline bool DependsOnTime(const FaultRow& row) {
  const std::string fault = row.fault;
  return fault.starts_with("late:") || fault.starts_with("trickle:") ||
         fault.starts_with("hangup:");
}

inline std::vector<std::string> SimArgs(const FaultRow& row) {
  std::vector<std::string> args = {"--firmware", kFirmware, "--fault", row.fault};
  if (row.lateMs) args.insert(args.end(), {"--late-ms", std::to_string(row.lateMs)});
  return args;
}

/// The device's parameters as a row expects them afterwards.
inline std::map<std::string, std::string> DeviceAfter(const FaultRow& row) {
  std::map<std::string, std::string> values =
      row.transfer == Transfer::Read ? kDeviceState : kWritten;
  for (const auto& [key, value] : row.deviceExcept) values[key] = value;
  return values;
}

/// The twelve parameters of zalsim's state file, which gains FirmwareRev when rewritten.
inline std::map<std::string, std::string> ParametersOf(std::map<std::string, std::string> state) {
  state.erase("FirmwareRev");
  return state;
}

// The faulted codes lie inside the transfer's order, so that what comes after them shows
// that nothing stops early.
inline const std::vector<FaultRow> kFaultMatrix = {
    // Reads. A failed exchange fails the whole read: the fields keep what they showed.
    {"silent_read_LongPress",
     "silent:7",
     Transfer::Read,
     0,
     {"Read Error"},
     Fields::Kept,
     "0",
     1,
     {"zalctl: {port}: Read Error on command 0x0007 (read LongPress): no answer",
      "zalctl: {port}: the device's values could not all be read"},
     Printed::Nothing,
     15,
     {}},
    // Without an answer to the begin, the program still makes the other exchanges (and they
    // succeed, but the revision is not taken); zalctl stops at once.
    {"silent_read_begin",
     "silent:0xFFFE",
     Transfer::Read,
     0,
     {"Read Error"},
     Fields::Refreshed,
     "0",
     1,
     {"zalctl: no device answers on {port}"},
     Printed::Nothing,
     1,
     {}},
    {"bad_checksum_read_BeepTime",
     "bad-checksum:0x0C",
     Transfer::Read,
     0,
     {"Checksum Error"},
     Fields::Kept,
     "0",
     1,
     {"zalctl: {port}: Checksum Error on command 0x000C (read BeepTime): the answer was "
      "0C 00 04 20 4E 00 00 7F (its bytes add up to 7E)",
      "zalctl: {port}: the device's values could not all be read"},
     Printed::Nothing,
     15,
     {}},
    // The revision alone fails: the parameters are shown, the revision is not.
    {"bad_checksum_read_firmware",
     "bad-checksum:1",
     Transfer::Read,
     0,
     {"Checksum Error"},
     Fields::Refreshed,
     "0",
     1,
     {"zalctl: {port}: Checksum Error on command 0x0001 (read FirmwareRev): the answer was "
      "01 00 01 09 0C (its bytes add up to 0B)"},
     Printed::ConfigurationWithoutFirmware,
     15,
     {}},
    {"short_read_ShutdownDelay",
     "short:2",
     Transfer::Read,
     0,
     {"Read Error"},
     Fields::Kept,
     "0",
     1,
     {"zalctl: {port}: Read Error on command 0x0002 (read ShutdownDelay): the answer stopped "
      "after 5 bytes, then silence",
      "zalctl: {port}: the device's values could not all be read"},
     Printed::Nothing,
     15,
     {}},
    {"no_checksum_read_OnTimeLimit",
     "no-checksum:0x0D",
     Transfer::Read,
     0,
     {"Read Error"},
     Fields::Kept,
     "0",
     1,
     {"zalctl: {port}: Read Error on command 0x000D (read OnTimeLimit): the answer stopped "
      "after 7 bytes, then silence",
      "zalctl: {port}: the device's values could not all be read"},
     Printed::Nothing,
     15,
     {}},
    // Length 9: the byte after the length is taken for the checksum, never a success.
    {"overlong_read_Aux",
     "overlong:0x0B",
     Transfer::Read,
     0,
     {"Checksum Error"},
     Fields::Kept,
     "0",
     1,
     {"zalctl: {port}: Checksum Error on command 0x000B (read Aux): the answer was 0B 00 09 03 "
      "(a length above 8)",
      "zalctl: {port}: the device's values could not all be read"},
     Printed::Nothing,
     15,
     {}},
    // The code read gives up after 1100 ms; the late 09 is then taken for the length (above
    // 8, so no payload is read) and the 00 after it for the checksum.
    {"late_read_LowBattSettle",
     "late:9",
     Transfer::Read,
     0,
     {"Read Error"},
     Fields::Kept,
     "0",
     1,
     {"zalctl: {port}: Read Error on command 0x0009 (read LowBattSettle): the answer stopped "
      "after 2 bytes, then silence",
      "zalctl: {port}: the device's values could not all be read"},
     Printed::Nothing,
     15,
     {}},
    {"late_in_time_read_BootTime",
     "late:0x0F",
     Transfer::Read,
     550,
     {},
     Fields::Refreshed,
     kFirmware,
     0,
     {},
     Printed::Configuration,
     15,
     {}},
    {"trickle_read_ShutdownDelay",
     "trickle:2",
     Transfer::Read,
     0,
     {},
     Fields::Refreshed,
     kFirmware,
     0,
     {},
     Printed::Configuration,
     15,
     {}},
    // A5 5A are taken for the code and 3C (60) for the length.
    {"garbage_read_LowBattLevel",
     "garbage:0x0A",
     Transfer::Read,
     0,
     {"Checksum Error"},
     Fields::Kept,
     "0",
     1,
     {"zalctl: {port}: Checksum Error on command 0x000A (read LowBattLevel): the answer was "
      "A5 5A 3C 0A (a length above 8)",
      "zalctl: {port}: the device's values could not all be read"},
     Printed::Nothing,
     15,
     {}},
    // The answer is whole; what follows it is discarded when the next exchange opens.
    {"trailing_read_TurnOffSettle",
     "trailing:5",
     Transfer::Read,
     0,
     {},
     Fields::Refreshed,
     kFirmware,
     0,
     {},
     Printed::Configuration,
     15,
     {}},
    // The device comes back on a new line, which its link follows; the exchanges after the
    // hang-up reach it there.
    {"hangup_read_ShortPress",
     "hangup:6",
     Transfer::Read,
     0,
     {"Read Error"},
     Fields::Kept,
     "0",
     1,
     {"zalctl: {port}: Read Error on command 0x0006 (read ShortPress): the answer stopped "
      "after 3 bytes, then the line hung up",
      "zalctl: {port}: the device's values could not all be read"},
     Printed::Nothing,
     15,
     {}},
    // Forgetting is about writes: a read does not notice.
    {"forget_read_all",
     "forget:all",
     Transfer::Read,
     0,
     {},
     Fields::Refreshed,
     kFirmware,
     0,
     {},
     Printed::Configuration,
     15,
     {}},
    // The code an answer carries is not compared with the request's.
    {"wrong_code_read_TurnOnSettle",
     "wrong-code:4",
     Transfer::Read,
     0,
     {},
     Fields::Refreshed,
     kFirmware,
     0,
     {},
     Printed::Configuration,
     15,
     {}},

    // Writes, after a read without faults. The device took every value, the faulted one
    // included; zalctl's read-back shows it. The program's fields keep the typed text after
    // a failed write.
    {"silent_write_BeepTime",
     "silent:0x10C",
     Transfer::Write,
     0,
     {"Read Error"},
     Fields::Kept,
     kFirmware,
     1,
     {"zalctl: {port}: Read Error on command 0x010C (write BeepTime): no answer",
      "zalctl: {port}: an exchange failed"},
     Printed::AllVerified,
     44,
     {}},
    {"bad_checksum_write_TurnOffSettle",
     "bad-checksum:0x105",
     Transfer::Write,
     0,
     {"Checksum Error"},
     Fields::Kept,
     kFirmware,
     1,
     {"zalctl: {port}: Checksum Error on command 0x0105 (write TurnOffSettle): the answer was "
      "05 01 00 07 (its bytes add up to 06)",
      "zalctl: {port}: an exchange failed"},
     Printed::AllVerified,
     44,
     {}},
    // The end of the session fails after the good writes (twelve from the program, the
    // eleven that change from zalctl): the write counts as done. zalctl ends three sessions
    // (read, write, read-back), each end fails.
    {"bad_checksum_write_end",
     "bad-checksum:0xFFFF",
     Transfer::Write,
     0,
     {"Checksum Error"},
     Fields::Refreshed,
     kFirmware,
     1,
     {"zalctl: {port}: Checksum Error on command 0xFFFF (end session): the answer was "
      "FF FF 00 FF (its bytes add up to FE)",
      "zalctl: {port}: Checksum Error on command 0xFFFF (end session): the answer was "
      "FF FF 00 FF (its bytes add up to FE)",
      "zalctl: {port}: Checksum Error on command 0xFFFF (end session): the answer was "
      "FF FF 00 FF (its bytes add up to FE)"},
     Printed::AllVerified,
     44,
     {}},
    // A write's answer has no payload: cut short, it stops after the length byte.
    {"short_write_LowBattLevel",
     "short:0x10A",
     Transfer::Write,
     0,
     {"Read Error"},
     Fields::Kept,
     kFirmware,
     1,
     {"zalctl: {port}: Read Error on command 0x010A (write LowBattLevel): the answer stopped "
      "after 3 bytes, then silence",
      "zalctl: {port}: an exchange failed"},
     Printed::AllVerified,
     44,
     {}},
    {"no_checksum_write_ShortPress",
     "no-checksum:0x106",
     Transfer::Write,
     0,
     {"Read Error"},
     Fields::Kept,
     kFirmware,
     1,
     {"zalctl: {port}: Read Error on command 0x0106 (write ShortPress): the answer stopped "
      "after 3 bytes, then silence",
      "zalctl: {port}: an exchange failed"},
     Printed::AllVerified,
     44,
     {}},
    {"overlong_write_MinOffTime",
     "overlong:0x10E",
     Transfer::Write,
     0,
     {"Checksum Error"},
     Fields::Kept,
     kFirmware,
     1,
     {"zalctl: {port}: Checksum Error on command 0x010E (write MinOffTime): the answer was "
      "0E 01 09 00 (a length above 8)",
      "zalctl: {port}: an exchange failed"},
     Printed::AllVerified,
     44,
     {}},
    // The late 07 is taken for the length: seven payload bytes are waited for, three come.
    {"late_write_LongPress",
     "late:0x107",
     Transfer::Write,
     0,
     {"Read Error"},
     Fields::Kept,
     kFirmware,
     1,
     {"zalctl: {port}: Read Error on command 0x0107 (write LongPress): the answer stopped "
      "after 4 bytes, then silence",
      "zalctl: {port}: an exchange failed"},
     Printed::AllVerified,
     44,
     {}},
    {"late_in_time_write_Aux",
     "late:0x10B",
     Transfer::Write,
     550,
     {},
     Fields::Refreshed,
     kFirmware,
     0,
     {},
     Printed::AllVerified,
     44,
     {}},
    {"trickle_write_ShutdownDelay",
     "trickle:0x102",
     Transfer::Write,
     0,
     {},
     Fields::Refreshed,
     kFirmware,
     0,
     {},
     Printed::AllVerified,
     44,
     {}},
    {"garbage_write_TurnOnSettle",
     "garbage:0x104",
     Transfer::Write,
     0,
     {"Checksum Error"},
     Fields::Kept,
     kFirmware,
     1,
     {"zalctl: {port}: Checksum Error on command 0x0104 (write TurnOnSettle): the answer was "
      "A5 5A 3C 04 (a length above 8)",
      "zalctl: {port}: an exchange failed"},
     Printed::AllVerified,
     44,
     {}},
    {"trailing_write_BootTime",
     "trailing:0x10F",
     Transfer::Write,
     0,
     {},
     Fields::Refreshed,
     kFirmware,
     0,
     {},
     Printed::AllVerified,
     44,
     {}},
    {"hangup_write_LowBattSettle",
     "hangup:0x109",
     Transfer::Write,
     0,
     {"Read Error"},
     Fields::Kept,
     kFirmware,
     1,
     {"zalctl: {port}: Read Error on command 0x0109 (write LowBattSettle): the answer stopped "
      "after 2 bytes, then the line hung up",
      "zalctl: {port}: an exchange failed"},
     Printed::AllVerified,
     44,
     {}},
    // Answered as if kept: the program cannot tell; zalctl's read-back can.
    {"forget_write_OnTimeLimit",
     "forget:0x10D",
     Transfer::Write,
     0,
     {},
     Fields::Refreshed,
     kFirmware,
     1,
     {"zalctl: {port}: the device kept other values for OnTimeLimit"},
     Printed::OneDidNotTake,
     44,
     {{"OnTimeLimit", "1800000"}}},
    {"wrong_code_write_Aux",
     "wrong-code:0x10B",
     Transfer::Write,
     0,
     {},
     Fields::Refreshed,
     kFirmware,
     0,
     {},
     Printed::AllVerified,
     44,
     {}},
};

}  // namespace zal::test
