// The common item dialog (IFileOpenDialog, IFileSaveDialog) for the framework's file
// dialogs on Win32, where the system has it.
#pragma once

#include <optional>
#include <string>

namespace zal {

struct FileDialogRequest;

/// What the common item dialog gave.
struct ItemDialogOutcome {
  bool available = false;             ///< false: the system could not make or show one
  std::optional<std::string> chosen;  ///< the path chosen; nothing for Cancel
};

/// Runs the common item dialog for `request`, modal to the program's topmost window: its
/// filter, start folder and default extension, and, when asked, the newest files first.
ItemDialogOutcome RunItemFileDialog(const FileDialogRequest& request);

}  // namespace zal
