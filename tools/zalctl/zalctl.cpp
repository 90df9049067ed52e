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
#include "config_file.h"
#include "options.h"
#include "platform/profile/profile.h"
#include "platform/profile/profile_location.h"
#include "platform/serial/port_names.h"
#include "platform/system/terminal.h"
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
    if (std::filesystem::is_directory(path, ec)) {
      error = file + ": is a directory, not a configuration file";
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
    std::fputs(info->help ? UsageText().c_str() : "zalctl " ZALCTL_VERSION "\n", stdout);
    return 0;
  }
  const Options& o = std::get<Options>(parsed);

  if (o.command == Command::Defaults) {
    std::fputs((o.json ? DefaultsJson() + "\n" : DefaultsText()).c_str(), stdout);
    return 0;
  }

  if (o.command == Command::Ports) {
    const PortsListing listing = ListPorts(zal::ProfilePath(kProgramName));
    std::fputs((o.json ? PortsJson(listing) + "\n" : PortsText(listing)).c_str(), stdout);
    return 0;
  }

  const BackupLocation backups = BackupDirectory();
  if (o.command == Command::Backups) {
    if (!backups.problem.empty()) return Refuse(backups.problem);
    const std::string& directory = backups.directory;
    const std::vector<DeviceBackups> devices = BackupStore(directory).List();
    std::fputs((o.json ? BackupsJson(directory, devices) + "\n" : BackupsText(directory, devices)).c_str(),
               stdout);
    return 0;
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
  const bool writes = o.command == Command::Write || o.command == Command::Set || o.command == Command::Undo;
  if (writes && !o.noBackup && !o.dryRun && !backups.problem.empty())
    return Refuse(backups.problem + " (--no-backup writes without a backup)");
  if (o.command == Command::Write || o.command == Command::Verify) {
    std::string error;
    const std::optional<std::string> text = ReadInput(o.file, error);
    if (!text) return Refuse(error);
    auto file = ParseConfigFile(*text, o.file == "-" ? "standard input" : o.file);
    if (auto* e = std::get_if<InputError>(&file)) return Refuse(e->message);
    job.file = std::get<ConfigFile>(file);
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
    }
  }
  auto targets = ResolveTargets(o.ports, o.command, job.profilePath);
  if (auto* e = std::get_if<InputError>(&targets)) return Refuse(e->message);
  // Where the profile chooses or maps a port, a profile that cannot be used explains why
  // the saved port and [Ports] have no say.
  const auto& list = std::get<std::vector<PortTarget>>(targets);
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
    // Which backup goes back, before anything is sent.
    if (!o.json) {
      std::fputs((UndoHeadline(undo) + "\n").c_str(), stdout);
      std::fflush(stdout);
    }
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
  const std::vector<PortReport> reports = RunBatch(list, job, console);

  const bool batch = reports.size() > 1;
  std::vector<int> statuses;
  for (const PortReport& r : reports) {
    statuses.push_back(r.status);
    const std::string out = o.json ? JsonReport(r) + "\n" : TextReport(r, batch);
    std::fputs(out.c_str(), stdout);
  }
  std::fflush(stdout);
  if (stop.Requested()) return StatusAfterSignal(stop.Reason());
  return CombinedStatus(o.command, statuses);
}

}  // namespace zalctl
