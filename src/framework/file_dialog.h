// The system's own dialogs for choosing a file to open or a name to save under, in the
// dialog framework's terms: a CFileDialog is made with what it asks for, run with DoModal,
// and gives the path chosen. The window system's dialog is the backend's (QFileDialog on
// Qt; on Win32 the common item dialog, or the older common dialogs where the system cannot
// make it: framework/backend.h); a test answers it through SetFileDialogHook instead.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zal {

class CWnd;

/// What a file dialog asks, as the backend (or a test's hook) gets it.
struct FileDialogRequest {
  bool open = true;           ///< choose a file to open; false: a name to save under
  std::string filterName;     ///< "ZAL configuration (*.ini)"
  std::string filterPattern;  ///< "*.ini"
  std::string defaultExt;     ///< "ini": added to a name typed without one, when saving
  std::string initialDir;     ///< the folder it starts in
  bool newestFirst = false;   ///< list the newest files first, where the dialog can
  CWnd* owner = nullptr;      ///< the window it is modal to
};

/// A file dialog. The filter is one entry: its name as shown and its pattern.
class CFileDialog {
 public:
  CFileDialog(bool bOpenFileDialog, std::string defaultExt, std::string filterName,
              std::string filterPattern, CWnd* pParentWnd = nullptr);

  /// The folder it starts in; the user's documents folder unless set.
  std::string m_initialDir;
  /// Lists the newest files first where the system's dialog lets a program ask for it.
  bool m_newestFirst = false;

  /// Runs the dialog; IDOK once a file was chosen, IDCANCEL otherwise.
  int DoModal();
  /// The file chosen, as a full path.
  const std::string& GetPathName() const { return m_pathName; }
  /// The folder of the file chosen.
  std::string GetFolderPath() const;

 private:
  FileDialogRequest m_request;
  std::string m_pathName;
};

/// The user's documents folder, where file dialogs start.
std::string AfxGetDocumentsFolder();

/// For tests: answers file dialogs instead of the user. The hook gets each request and
/// returns the path chosen, or nothing for Cancel; the dialog is then not shown. An empty
/// hook restores the system's dialogs.
using FileDialogHook = std::function<std::optional<std::string>(const FileDialogRequest&)>;
void SetFileDialogHook(FileDialogHook hook);

}  // namespace zal
