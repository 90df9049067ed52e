#include "zalctl.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "backup_location.h"
#include "backups_listing.h"
#include "batch.h"
#include "config/config_text.h"
#include "options.h"
#include "params_listing.h"
#include "probe_targets.h"
#include "platform/profile/profile.h"
#include "platform/profile/profile_location.h"
#include "platform/serial/port_names.h"
#include "platform/system/standard_streams.h"
#include "platform/system/terminal.h"
#include "platform/system/text.h"
#include "port_target.h"
#include "ports_listing.h"
#include "report.h"
#include "stop_signals.h"
#include "undo_command.h"

#ifndef ZALCTL_VERSION
#define ZALCTL_VERSION "0"
#endif

namespace zalctl {
namespace {

constexpr int kBadInput = 2;

// What went wrong before any port is run: one line "zalctl: <what>" on standard error.
// Once ports run, their lines go through the Console, which keeps them apart from the
// progress bars.
void PrintError(const std::string& message) { std::fprintf(stderr, "zalctl: %s\n", message.c_str()); }

// Prints `text` on standard output, with CR LF line ends on Windows: `zalctl read >
// rack.ini` there makes a file for Notepad, and JSON takes CR LF as blanks. Output that
// does not reach its file is a failure: false, after saying so on standard error with
// `consequence`, what it means for the user.
bool Print(const std::string& text, const std::string& consequence = "") {
  const int error = zal::WriteStream(stdout, zal::WithSystemLineEnds(text));
  if (error == 0) return true;
  PrintError("cannot write to standard output: " + std::string(std::strerror(error)) + consequence);
  return false;
}

int Refuse(const std::string& message) {
  PrintError(message);
  return kBadInput;
}

// A configuration file is a few hundred bytes; beyond this it is something else (a log,
// a disk image, /dev/zero), and reading on would only fill the memory.
constexpr std::size_t kMaxInput = 1 << 20;

// At most kMaxInput + 1 bytes of `in`: enough to tell that there is more.
std::string ReadAtMost(std::istream& in) {
  std::string text(kMaxInput + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

// What a file that exists is when it is no regular file; null for a regular file or one that
// is not there (whose open then says why).
const char* NotARegularFile(const std::filesystem::file_status& st) {
  using std::filesystem::file_type;
  switch (st.type()) {
    case file_type::directory: return "a directory";
    case file_type::fifo: return "a FIFO (a named pipe)";
    case file_type::socket: return "a socket";
    case file_type::character: return "a character device";
    case file_type::block: return "a block device";
    case file_type::regular:
    case file_type::not_found:
    case file_type::none: return nullptr;
    default: return "no regular file";
  }
}

// The text of FILE, or of standard input for "-"; nullopt with a message when unreadable.
std::optional<std::string> ReadInput(const std::string& file, std::string& error) {
  const std::string name = file == "-" ? "standard input" : file;
  std::string text;
  if (file == "-") {
    text = ReadAtMost(std::cin);
  } else {
    std::error_code ec;
    // The name is UTF-8, on Windows as well.
    const std::filesystem::path path(std::u8string(file.begin(), file.end()));
    // Opening a FIFO waits for a writer, and a device gives what it likes: only a regular
    // file is read.
    if (const char* what = NotARegularFile(std::filesystem::status(path, ec))) {
      error = file + ": is " + what + ", not a configuration file; give a file, or - for standard input";
      return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = file + ": cannot be read: " + std::strerror(errno);
      return std::nullopt;
    }
    text = ReadAtMost(in);
    if (in.bad()) {
      error = file + ": cannot be read";
      return std::nullopt;
    }
  }
  if (text.size() > kMaxInput) {
    error = name + ": larger than 1 MiB, not a configuration file";
    return std::nullopt;
  }
  return text;
}

}  // namespace

int Main(const std::vector<std::string>& args) {
  auto parsed = ParseCommandLine(args);
  if (auto* e = std::get_if<InputError>(&parsed)) return Refuse(e->message);
  if (auto* info = std::get_if<InfoRequest>(&parsed)) {
    const std::string text = !info->help     ? "zalctl " ZALCTL_VERSION "\n"
                             : info->command ? CommandHelpText(*info->command)
                                             : UsageText();
    return Print(text) ? 0 : 1;
  }
  const Options& o = std::get<Options>(parsed);

  if (o.command == Command::Params) {
    return Print(o.json ? ParamsJson() + "\n" : ParamsText()) ? 0 : 1;
  }

  if (o.command == Command::Defaults) {
    return Print(o.json ? DefaultsJson() + "\n" : DefaultsText()) ? 0 : 1;
  }

  if (o.command == Command::Ports) {
    const PortsListing listing = ListPorts(zal::ProfilePath(kProgramName));
    return Print(o.json ? PortsJson(listing) + "\n" : PortsText(listing)) ? 0 : 1;
  }

  const BackupLocation backups = BackupDirectory();
  if (o.command == Command::Backups) {
    if (!backups.problem.empty()) return Refuse(backups.problem);
    const std::string& directory = backups.directory;
    const std::vector<DeviceBackups> devices = BackupStore(directory).List();
    return Print(o.json ? BackupsJson(directory, devices) + "\n" : BackupsText(directory, devices))
               ? 0
               : 1;
  }

  // Everything the user gave is checked before any port is opened.
  Job job;
  job.command = o.command;
  job.dryRun = o.dryRun;
  job.trace = o.trace;
  job.quiet = o.quiet;
  job.profilePath = zal::ProfilePath(kProgramName);
  job.noBackup = o.noBackup;
  job.force = o.force;
  job.backupDirectory = backups.directory;
  const bool writes = InfoOf(o.command).writes;
  if (writes && !o.noBackup && !o.dryRun && !backups.problem.empty())
    return Refuse(backups.problem + " (--no-backup writes without a backup)");
  if (o.command == Command::Write || o.command == Command::Verify) {
    std::string error;
    const std::optional<std::string> text = ReadInput(o.file, error);
    if (!text) return Refuse(error);
    auto file = zal::ParseConfigText(*text, o.file == "-" ? "standard input" : o.file);
    if (auto* e = std::get_if<InputError>(&file)) return Refuse(e->message);
    job.file = std::get<zal::ConfigText>(file);
    job.valuesFrom = o.file == "-" ? "standard input" : o.file;
    for (std::size_t i = 0; i < zal::kParameterCount; ++i)
      if (job.file.values[i]) job.givenAs[i] = std::to_string(*job.file.values[i]);
    // A truncated backup or /dev/null would otherwise pass as a restore that changed nothing.
    if (!job.file.NamesParameter())
      return Refuse((o.file == "-" ? std::string("standard input") : o.file) + " names no value to " +
                    (o.command == Command::Write ? "write" : "compare") +
                    " (FirmwareRev is the device's own): a configuration file has [ZAL] and "
                    "at least one Key=value line, as zalctl read prints it");
  }
  if (o.command == Command::Set) {
    std::array<bool, zal::kParameterCount> named{};
    for (const std::string& a : o.assignments) {
      auto assignment = ParseAssignment(a);
      if (auto* e = std::get_if<InputError>(&assignment)) return Refuse(e->message);
      const Assignment& as = std::get<Assignment>(assignment);
      const std::size_t i = IndexOf(*as.parameter);
      if (named[i]) return Refuse(std::string(as.parameter->key) + " is named twice");
      named[i] = true;
      job.file.values[i] = as.value;
      job.givenAs[i] = a.substr(a.find('=') + 1);
    }
  }
  if (o.command == Command::Get) {
    for (const std::string& name : o.getNames) {
      const zal::ParameterInfo* p = zal::FindParameter(name);
      if (!p) return Refuse(UnknownParameter(name));
      job.chosen.push_back(IndexOf(*p));
    }
  }
  auto targets = ResolveTargets(o.ports, o.command, job.profilePath);
  if (auto* e = std::get_if<InputError>(&targets)) return Refuse(e->message);
  auto& list = std::get<std::vector<PortTarget>>(targets);
  // A probe without --port looks at every serial device as well, mapped or not.
  if (o.command == Command::Probe && o.ports.empty())
    AddUnmappedDevices(list, ListPorts(job.profilePath));
  if (o.command == Command::Undo) {
    if (o.file.empty() && !backups.problem.empty()) return Refuse(backups.problem);
    const std::string identity = DeviceIdentity(list.front());
    auto file = UndoFile(o.file, list.front().name, identity, backups.directory);
    if (auto* e = std::get_if<InputError>(&file)) return Refuse(e->message);
    const std::string& path = std::get<UndoSource>(file).file;
    std::string error;
    std::optional<std::string> text = std::get<UndoSource>(file).text;
    if (!text) text = ReadInput(path, error);
    if (!text) return Refuse(error);
    auto plan = PlanUndo(path, *text, o.undoNames, UndoChecks{list.front().name, identity, o.force});
    if (auto* e = std::get_if<InputError>(&plan)) return Refuse(e->message);
    const UndoPlan& undo = std::get<UndoPlan>(plan);
    job.file = undo.values;
    job.undoing = undo.backup.header;
    job.undoFile = path;
    job.undoNotes = undo.notes;
    job.undoArguments = o.undoNames;
    if (o.force) job.undoArguments.push_back("--force");
    // Which backup goes back, before anything is sent; an undo whose report could not be
    // seen is not begun.
    if (!o.json && !Print(UndoHeadline(undo) + "\n", "; nothing was sent")) return 1;
  }
  if (std::ranges::any_of(list, [](const PortTarget& t) { return !zal::IsDevicePath(t.name); }))
    if (const std::string problem = zal::ProfileFile(job.profilePath).Problem(); !problem.empty())
      PrintError("ZalConfig's profile " + job.profilePath + " cannot be used (" + problem +
                 "), so it counts as missing");

  // From the first exchange on, a stop signal lets the exchange on the line finish, ends
  // the session and gives the port back; before it, the default ending sends nothing.
  static zal::Cancellation stop;
  if (!InstallStopSignals(stop)) PrintError("cannot catch the stop signals; Ctrl-C ends at once");
  job.cancel = &stop;
  Console console(stderr, !o.quiet && zal::IsTerminal(stderr) && zal::PrepareTerminal(stderr));
  std::vector<PortReport> reports = RunBatch(list, job, console);
  if (o.command == Command::Probe && o.ports.empty()) SuggestComNames(reports, job.profilePath);

  const bool batch = reports.size() > 1;
  std::vector<int> statuses;
  std::string out;
  for (const PortReport& r : reports) {
    statuses.push_back(r.status);
    out += o.json ? JsonReport(r) + "\n" : TextReport(r, batch);
  }
  // The reports come after the device was written: a write whose report is lost went
  // ahead all the same, and the user has to know that.
  const bool written = std::ranges::any_of(reports, [](const PortReport& r) {
    return std::ranges::any_of(r.writes, [](WriteState w) { return w != WriteState::NotSent; });
  });
  const bool printed =
      Print(out, written ? "; the device was written all the same, and the report of the write "
                           "is lost: zalctl read shows what the device holds now"
                         : "");
  if (stop.Requested()) return StatusAfterSignal(stop.Reason());
  const int status = CombinedStatus(o.command, statuses);
  // A success, or the differences of verify, is only one once its report has arrived.
  return !printed && (status == 0 || status == 3) ? 1 : status;
}

}  // namespace zalctl
