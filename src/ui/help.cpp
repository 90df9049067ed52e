#include "ui/help.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include "ui/app_identity.h"
#include "ui/message_box.h"
#include "ui/resource.h"

namespace zal {
namespace {

QPointer<QTextBrowser>& HelpWindow() {
  static QPointer<QTextBrowser> window;
  return window;
}

}  // namespace

std::optional<QString> FindHelpFile(const QString& exePath, const QString& helpName) {
  const QDir exeDir = QFileInfo(exePath).absoluteDir();
  for (const QString& candidate :
       {exeDir.filePath(helpName), exeDir.filePath(QStringLiteral("../share/zalconfig/") + helpName)}) {
    const QFileInfo info(candidate);
    if (info.isFile()) return QDir::cleanPath(info.absoluteFilePath());
  }
  return std::nullopt;
}

bool WinHelp(const QString& helpFile, unsigned long dwContext) {
  QFile file(helpFile);
  if (!file.open(QIODevice::ReadOnly) || file.size() == 0) return false;
  file.close();

  QPointer<QTextBrowser>& window = HelpWindow();
  if (!window) {
    // A window of its own, owned by no dialog: it stays usable while a dialog is modal.
    window = new QTextBrowser;
    window->setObjectName(QStringLiteral("HelpWindow"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setOpenExternalLinks(true);
    window->resize(640, 560);
    QObject::connect(window.data(), &QTextBrowser::sourceChanged, window.data(), [w = window.data()] {
      w->setWindowTitle(w->documentTitle());
    });
  }
  window->show();
  window->raise();
  window->activateWindow();
  QUrl url = QUrl::fromLocalFile(helpFile);
  url.setFragment(QString::number(dwContext));
  window->setSource(url);
  window->scrollToAnchor(url.fragment());
  return true;
}

void AfxAppHelp(unsigned long dwContext) {
  const AppIdentity& app = AfxGetAppIdentity();
  const std::optional<QString> file =
      app.exePath.isEmpty() ? std::nullopt : FindHelpFile(app.exePath, app.helpName);
  if (!file || !WinHelp(*file, dwContext))
    AfxMessageBox(LoadResString(AFX_IDP_FAILED_TO_LAUNCH_HELP), MB_ICONEXCLAMATION);
}

QTextBrowser* AfxGetHelpWindow() { return HelpWindow().data(); }

void QuitHelp() { delete HelpWindow().data(); }

}  // namespace zal
