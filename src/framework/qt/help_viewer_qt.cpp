#include "framework/qt/help_viewer.h"

#include <QFile>
#include <QMainWindow>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include "framework/backend.h"
#include "framework/help.h"

namespace zal {
namespace {

QPointer<QTextBrowser>& HelpWindow() {
  static QPointer<QTextBrowser> window;
  return window;
}

}  // namespace

bool WinHelp(const std::string& helpFileName, unsigned long dwContext) {
  const QString helpFile = QString::fromStdString(helpFileName);
  QFile file(helpFile);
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
    QObject::connect(browser.data(), &QTextBrowser::sourceChanged, window,
                     [window, b = browser.data()] {
                       window->setWindowTitle(b->documentTitle());
                       b->setAccessibleName(b->documentTitle());
                     });
  }
  QWidget* window = browser->window();
  window->show();
  window->raise();
  window->activateWindow();
  QUrl url = QUrl::fromLocalFile(helpFile);
  url.setFragment(QString::number(dwContext));
  browser->setSource(url);
  browser->scrollToAnchor(url.fragment());
  return true;
}

QTextBrowser* AfxGetHelpWindow() { return HelpWindow().data(); }

void QuitHelp() {
  if (QTextBrowser* browser = HelpWindow().data()) delete browser->window();
}

}  // namespace zal
