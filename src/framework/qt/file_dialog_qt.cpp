#include <QFileDialog>
#include <QStandardPaths>
#include <QTreeView>

#include "framework/backend.h"
#include "framework/file_dialog.h"
#include "framework/qt/popup_owner.h"

namespace zal {

std::optional<std::string> RunSystemFileDialog(const FileDialogRequest& request) {
  QFileDialog dialog(AfxGetPopupOwner());
  dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setNameFilter(QString::fromStdString(request.filterName));
  dialog.setDefaultSuffix(QString::fromStdString(request.defaultExt));
  dialog.setDirectory(QString::fromStdString(request.initialDir));
  if (request.newestFirst) {
    // A desktop's own dialog takes no order from a program; Qt's own does: its detailed
    // list, sorted by the time of change, newest first.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    if (auto* view = dialog.findChild<QTreeView*>()) view->sortByColumn(3, Qt::DescendingOrder);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

std::string AfxGetDocumentsFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}

}  // namespace zal
