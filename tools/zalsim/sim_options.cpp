/*
 * Turns the arguments after the program name into a CommandLine in one left-to-right pass, and
 * builds the help and version texts. --help and --version end the pass at once. So does the first
 * bad argument, which yields Action::Error with a message while keeping the options set before it.
 * A repeated option overwrites its earlier value, except --fault, which appends. The help's fault
 * and parameter rows come from their tables.
 */
#include "sim_options.h"

#include <charconv>
#include <cstdio>

#include "config/command_table.h"
#include "link/frame.h"

namespace zal::sim {
namespace {

// Takes only a whole base-10 number. For an unsigned type from_chars refuses a sign, spaces or a
// 0x prefix, and any trailing character leaves end short of the string's end. Overflow gives an
// error code and is refused too. With max 255, "256" fails while "007" gives 7.
std::optional<unsigned long> ParseNumber(std::string_view s, unsigned long max) {
  unsigned long value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || ec != std::errc{} || end != s.data() + s.size() || value > max)
    return std::nullopt;
  return value;
}

// 600 000 ms is ten minutes, the bound for --turnaround and --late-ms.
constexpr unsigned long kMaxMilliseconds = 600'000;
// The column where a fault's effect starts; Wrap indents its later lines to this column, and the
// example line gets the same indent.
constexpr std::size_t kFaultIndent = 18;
// The widest line Wrap makes, indent included, unless a single word is longer.
constexpr std::size_t kHelpWidth = 88;

// Breaks `text` into lines that fit the help's width, every line after the first indented.
std::string Wrap(const std::string& text, std::size_t indent) {
  std::string out;
  // Starts at indent rather than zero because the caller has already written that many characters
  // on the first line.
  std::size_t column = indent;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // A word that would pass the width starts a new indented line, except when it is the first
    // word on its line, so an over-long word stays whole. E.g. at column 80 a 9-letter word needs
    // 80 + 1 + 9 = 90 > 88 and moves to column 18.
    if (column > indent && column + 1 + word.size() > kHelpWidth) {
      out += "\n" + std::string(indent, ' ');
      column = indent;
    } else if (column > indent) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    start = end + 1;
  }
  return out + "\n";
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> args) {
  CommandLine result;
  SimOptions& o = result.options;
  // Marks result as an error and returns a copy of it, so each rejection is a single return
  // fail(...) that also ends the loop.
  const auto fail = [&result](std::string message) {
    result.action = CommandLine::Action::Error;
    result.error = std::move(message);
    return result;
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::optional<std::string_view> attached;
    // Only long options split at '='; a short one such as -q=x stays whole and is reported as
    // unknown. The split is at the first '=', so a value may contain more of them.
    if (arg.starts_with("--")) {
      if (const std::size_t eq = arg.find('='); eq != std::string_view::npos) {
        attached = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
    }
    // The option's value: after '=', or the next argument.
    const auto value = [&]() -> std::optional<std::string_view> {
      if (attached) return attached;
      // Consumes the next argument by advancing i, so the loop skips it. Whatever that argument is
      // becomes the value, e.g. --log --pace names the log "--pace".
      if (i + 1 < args.size()) return args[++i];
      return std::nullopt;
    };
    const auto takesNoValue = [&] { return !attached; };

    if (arg == "--help" || arg == "-h") {
      result.action = CommandLine::Action::Help;
      return result;
    }
    if (arg == "--version") {
      result.action = CommandLine::Action::Version;
      return result;
    }
    if (arg == "-q" || arg == "--quiet" || arg == "--pace" || arg == "--log-times") {
      // Flags never take the next argument, so only an attached '=value' is wrong for them. The
      // conditional below picks the flag to set as an lvalue; -q and --quiet both set quiet.
      if (!takesNoValue()) return fail(std::string(arg) + " takes no value");
      (arg == "--pace" ? o.pace : arg == "--log-times" ? o.logTimes : o.quiet) = true;
      continue;
    }

    const bool known = arg == "--link" || arg == "--state" || arg == "--log" ||
                       arg == "--firmware" || arg == "--fault" || arg == "--turnaround" ||
                       arg == "--late-ms" || arg == "--narrow-bytes" ||
                       arg == "--silent-after-writes";
    // The message quotes the argument as given, '=value' included, e.g. unknown argument
    // '--foo=1'.
    if (!known) return fail("unknown argument '" + std::string(args[i]) + "'");
    const std::optional<std::string_view> v = value();
    if (!v) return fail(std::string(arg) + " needs a value");
    // An empty value, from '--log=' or an empty next argument, is refused here for the file
    // options; for the numeric options ParseNumber refuses it.
    if (v->empty() && (arg == "--link" || arg == "--state" || arg == "--log"))
      return fail(std::string(arg) + " needs a file name");

    if (arg == "--link") {
      o.linkPath = *v;
    } else if (arg == "--state") {
      o.statePath = *v;
    } else if (arg == "--log") {
      o.logPath = *v;
    } else if (arg == "--firmware") {
      const auto n = ParseNumber(*v, 255);
      if (!n) return fail("--firmware needs a number from 0 to 255, not '" + std::string(*v) + "'");
      o.firmwareRev = static_cast<std::uint8_t>(*n);
    } else if (arg == "--narrow-bytes") {
      const auto n = ParseNumber(*v, kMaxResponsePayload);
      if (!n)
        return fail("--narrow-bytes needs a number of payload bytes from 0 to " +
                    std::to_string(kMaxResponsePayload) + ", not '" + std::string(*v) + "'");
      o.narrowBytes = *n;
    } else if (arg == "--turnaround" || arg == "--late-ms") {
      const auto n = ParseNumber(*v, kMaxMilliseconds);
      if (!n)
        return fail(std::string(arg) + " needs milliseconds from 0 to " +
                    std::to_string(kMaxMilliseconds) + ", not '" + std::string(*v) + "'");
      (arg == "--turnaround" ? o.turnaround : o.lateDelay) = std::chrono::milliseconds(*n);
    } else if (arg == "--silent-after-writes") {
      const auto n = ParseNumber(*v, 1000000);
      if (!n)
        return fail("--silent-after-writes needs a number of writes, not '" + std::string(*v) +
                    "'");
      o.silentAfterWrites = static_cast<unsigned>(*n);
    } else {  // --fault
      // Reached only for --fault, the last name in the known list; the rule parser's own words
      // become the error message.
      const Result<FaultRule> rule = ParseFaultRule(*v);
      if (!rule.ok()) return fail(rule.error().words);
      o.faults.push_back(rule.value());
    }
  }
  return result;
}

std::string VersionText() { return std::string("zalsim ") + ZALSIM_VERSION; }

std::string HelpText() {
  std::string text = R"(Usage: zalsim [OPTION]...
A simulated ZAL power-supply controller on a pseudo-terminal, for trying out and testing
ZalConfig and zalctl without the hardware.

zalsim opens a pseudo-terminal and prints its device path (e.g. /dev/pts/3) as the first
line of standard output. It answers there as a ZAL device does: it begins and ends
configuration sessions, reports its firmware revision, and reads and keeps its twelve
parameters. It only answers a line set to 9600 bit/s, 8 data bits, no parity, one stop
bit and raw transfer, as the device does; the program must set the line up itself.
Malformed requests (bad checksum, unknown code, wrong length) get no answer.

Options:
  --link PATH        also make PATH a symbolic link to the device (an existing link is
                     replaced; it is removed again when zalsim stops)
  --state FILE       keep the parameters in FILE: loaded at start when it exists (missing
                     keys keep their defaults), rewritten after every accepted write
                     (through a symbolic link, the file it leads to). A regular file of
                     at most 1 MiB; anything else is refused. An INI file like zalctl's configuration file:
                       [ZAL]
                       FirmwareRev=7
                       ShutdownDelay=120000
                       ...
                       BootTime=240000
  --firmware N       report firmware revision N (0 to 255); default: the state file's
                     FirmwareRev, otherwise 7
  --pace             receive and send at the real speed of 9600 bit/s (1.04 ms a byte):
                     a request counts only once its bytes could have arrived, and the
                     answer goes out byte by byte
  --turnaround MS    the device's think time before it answers (default 0)
  --fault KIND:CODE  misbehave on command code CODE (decimal or 0x hex, or 'all' for
                     every code); may be given many times, faults on one code apply in
                     the order given. Apart from 'forget', a fault changes only the answer:
                     the device still acts on the request. KIND is one of:
)";
  for (const FaultInfo& f : FaultTable()) {
    // Each fault row has four spaces and the kind name padded with spaces to kFaultIndent, then
    // the wrapped effect ending in a newline, then an example line indented to the same column.
    std::string name = "    " + std::string(f.name);
    name.resize(kFaultIndent, ' ');
    text += name + Wrap(std::string(f.effect), kFaultIndent) + std::string(kFaultIndent, ' ') +
            "e.g. --fault " + std::string(f.example) + "\n";
  }
  text += R"(  --late-ms MS       the delay of the 'late' fault (default 1500)
  --narrow-bytes N   the payload bytes the 'narrow' fault keeps, 0 to 8 (default 0)
  --silent-after-writes N
                     after the N-th accepted write, answer nothing more and keep
                     nothing more, as a device whose cable was pulled
  --log FILE         write every frame received to FILE, one line each as hexadecimal
                     bytes (e.g. 02 00 04 00 00 00 00 06), including frames with a bad
                     checksum
  --log-times        start each line of the log with the time the frame was received:
                     seconds of the system's monotonic clock (CLOCK_MONOTONIC), to the
                     microsecond (e.g. 5123.456789 02 00 04 00 00 00 00 06)
  -q, --quiet        print only errors on standard error, not one line per exchange
  -h, --help         show this help and exit
  --version          show the version and exit

Command codes: 65534 (0xFFFE) begins a session and 65535 (0xFFFF) ends one, both with
the payload "ZAL"; 1 reads the firmware revision. The parameters, in device units:
)";
  for (const ParameterInfo& p : Parameters()) {
    char row[128];
    // Keys are padded to 14 characters, and codes are shown in decimal and as four hex digits, so
    // a read code of 2 prints as 'read  2 (0x0002)'. A width of 1 reads 'byte', any other 'bytes'.
    std::snprintf(row, sizeof row,
                  "  %-14s read %2u (0x%04X), write %3u (0x%04X), %d byte%s, default %u\n",
                  std::string(p.key).c_str(), unsigned{p.readCode}, unsigned{p.readCode},
                  unsigned{p.writeCode()}, unsigned{p.writeCode()}, p.width,
                  p.width == 1 ? "" : "s", p.defaultValue);
    text += row;
  }
  text += R"(
Pointing ZalConfig at it: in ~/.config/ZalConfig.INI, under the section [Ports], set
COM1=/dev/pts/3 (the path zalsim printed, or the --link PATH), then choose COM1 in
Communication Setup. For zalctl: zalctl --port /dev/pts/3 read

Stop it with Ctrl-C or SIGTERM: it removes its link and exits with status 0. Bad
arguments or a malformed state file: status 2. Other failures: status 1.
)";
  return text;
}

}  // namespace zal::sim
