// zalctl undo: a backup back onto the device it was taken of.
#include "command_table.h"
#include "input_file.h"
#include "job.h"
#include "port_target.h"
#include "printing.h"
#include "undo_command.h"
#include "write_run.h"

namespace zalctl {
namespace {

zal::Result<void> Arguments(const std::vector<std::string>& words, Options& o) {
  // A parameter's name is a value to write although it was read short; anything else is
  // the backup.
  for (const std::string& word : words) {
    if (zal::FindParameter(word)) {
      o.undoNames.push_back(word);
    } else if (o.file.empty()) {
      o.file = word;
    } else {
      return zal::BadInput("undo takes one backup, got '" + Shown(o.file) + "' and '" +
                           Shown(word) + "'");
    }
  }
  if (o.ports.size() > 1) return zal::BadInput("undo puts back one port's backup: give one --port");
  return {};
}

std::optional<int> Prepare(Job& job, std::vector<PortTarget>& targets) {
  const Options& o = job.options;
  const zal::Result<std::string>& backups = job.backups;
  if (o.file.empty() && !backups.ok()) return Refuse(backups.error().words);
  const std::string identity = DeviceIdentity(targets.front());
  auto file = UndoFile(o.file, targets.front().name, identity, backups.ok() ? backups.value() : "");
  if (!file.ok()) return Refuse(file.error().words);
  const std::string& path = file.value().file;
  // The store has read the newest backup; a backup named on the command line is read now.
  const std::optional<std::string>& stored = file.value().text;
  const zal::Result<std::string> text =
      stored ? zal::Result<std::string>(*stored) : ReadInput(path);
  if (!text.ok()) return Refuse(text.error().words);
  auto plan = PlanUndo(path, text.value(), o.undoNames,
                       UndoChecks{targets.front().name, identity, o.force});
  if (!plan.ok()) return Refuse(plan.error().words);
  const UndoPlan& undo = plan.value();
  job.file = undo.values;
  job.undoing = undo.backup.header;
  job.undoFile = path;
  job.undoNotes = undo.notes;
  job.undoArguments = o.undoNames;
  if (o.force) job.undoArguments.push_back("--force");
  // Which backup goes back, before anything is sent; an undo whose report could not be
  // seen is not begun.
  if (!o.json && !Print(UndoHeadline(undo) + "\n", "; nothing was sent")) return 1;
  return std::nullopt;
}

}  // namespace

extern const CommandInfo kUndoCommand = WritingCommand({
    .command = Command::Undo,
    .name = "undo",
    .synopsis = "[FILE] [NAME...]",
    .summary = "write the port's newest backup (or FILE) back, read back and report; a value the "
               "backup read from a short answer only when its NAME is given",
    .help = "The values go back as the device held them, without the range check of write and set.",
    .example = "-p COM1 undo",
    .options = kForceOption,
    .namesParameters = true,
    .arguments = Arguments,
    .prepare = Prepare,
});

}  // namespace zalctl
