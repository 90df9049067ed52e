/*
 * Finds the manual next to the executable or in a share directory and shows it in one help window,
 * reached through a static guarded pointer. WinHelp builds that window on first use and reuses it
 * afterwards. AfxAppHelp turns any failure into a message box, and QuitHelp deletes the window.
 */
#include "ui/help.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include "ui/app_identity.h"
#include "ui/message_box.h"
#include "ui/resource.h"

namespace zal {
namespace {

QPointer<QTextBrowser>& HelpWindow() {
  // One window for the whole program; the pointer turns null once the window, and with it the
  // browser, is deleted on close, so the next call builds a new one.
  static QPointer<QTextBrowser> window;
  return window;
}

}  // namespace

std::optional<QString> FindHelpFile(const QString& exePath, const QString& helpName) {
  const QDir exeDir = QFileInfo(exePath).absoluteDir();
  // The executable's own directory is tried first, then ../share/zalconfig relative to it; the
  // first existing file wins.
  for (const QString& candidate :
       {exeDir.filePath(helpName), exeDir.filePath(QStringLiteral("../share/zalconfig/") + helpName)}) {
    const QFileInfo info(candidate);
    if (info.isFile()) return QDir::cleanPath(info.absoluteFilePath());
  }
  return std::nullopt;
}

bool WinHelp(const QString& helpFile, unsigned long dwContext) {
  QFile file(helpFile);
  // An unreadable or empty file counts as a failure, so the caller shows its message.
  if (!file.open(QIODevice::ReadOnly) || file.size() == 0) return false;
  file.close();

  QPointer<QTextBrowser>& browser = HelpWindow();
  if (!browser) {
    // A window of its own, owned by no dialog: it stays usable while a dialog is modal. The
    // manual is shown inside a plain window, so that a screen reader meets a window named
    // after the manual, and in it the manual's text.
    auto* window = new QMainWindow;
    window->setObjectName(QStringLiteral("HelpWindow"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(640, 560);
    browser = new QTextBrowser(window);
    browser->setObjectName(QStringLiteral("HelpText"));
    browser->setOpenExternalLinks(true);
    window->setCentralWidget(browser);
    window->setFocusProxy(browser);
    // Each time the source changes, the title and the accessible name follow the document's title.
    QObject::connect(browser.data(), &QTextBrowser::sourceChanged, window, [window, b = browser.data()] {
      window->setWindowTitle(b->documentTitle());
      b->setAccessibleName(b->documentTitle());
    });
  }
  QWidget* window = browser->window();
  window->show();
  window->raise();
  window->activateWindow();
  QUrl url = QUrl::fromLocalFile(helpFile);
  // The context number becomes the fragment: context 5 gives "file.html#5", and the browser
  // scrolls to the anchor of that name.
  url.setFragment(QString::number(dwContext));
  browser->setSource(url);
  browser->scrollToAnchor(url.fragment());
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

void QuitHelp() {
  // Deleting the top window takes the browser with it; nothing happens when no help window is
  // open.
  if (QTextBrowser* browser = HelpWindow().data()) delete browser->window();
}

}  // namespace zal
