/*
 * Runs a file dialog through a test's hook when one is set, otherwise through the system's dialog,
 * and keeps the path chosen. The request is filled at construction, and DoModal adds the start
 * folder and ordering just before it runs, so m_initialDir and m_newestFirst set after
 * construction still count.
 */
#include "framework/file_dialog.h"

#include <filesystem>

#include "framework/afx_ids.h"
#include "framework/backend.h"

namespace zal {
namespace {

// A function-local static that starts as an empty std::function, so the system's dialogs are used
// until SetFileDialogHook sets one.
FileDialogHook& Hook() {
  static FileDialogHook hook;
  return hook;
}

}  // namespace

CFileDialog::CFileDialog(bool bOpenFileDialog, std::string defaultExt, std::string filterName,
                         std::string filterPattern, CWnd* pParentWnd) {
  m_request.open = bOpenFileDialog;
  m_request.defaultExt = std::move(defaultExt);
  m_request.filterName = std::move(filterName);
  m_request.filterPattern = std::move(filterPattern);
  m_request.owner = pParentWnd;
}

int CFileDialog::DoModal() {
  m_request.initialDir = m_initialDir.empty() ? AfxGetDocumentsFolder() : m_initialDir;
  m_request.newestFirst = m_newestFirst;
  const FileDialogHook& hook = Hook();
  std::optional<std::string> chosen = hook ? hook(m_request) : RunSystemFileDialog(m_request);
  // No answer and an empty path both count as Cancel, and the previous path is kept.
  if (!chosen || chosen->empty()) return IDCANCEL;
  m_pathName = std::move(*chosen);
  // A name typed without its extension gets the filter's, as the system's dialogs do.
  if (!m_request.open && !m_request.defaultExt.empty() &&
      std::filesystem::path(m_pathName).extension().empty())
    m_pathName += "." + m_request.defaultExt;
  return IDOK;
}

std::string CFileDialog::GetFolderPath() const {
  return std::filesystem::path(m_pathName).parent_path().string();
}

void SetFileDialogHook(FileDialogHook hook) { Hook() = std::move(hook); }

}  // namespace zal
