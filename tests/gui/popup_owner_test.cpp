// Which window owns a new message box: the topmost of ours. A window shown a moment ago
// becomes active only when the window system says so; the box must still go above it (and
// block it), or the window's late activation would take the focus from the box.
#include <QDialog>
#include <QTest>
#include <memory>

#include "framework/qt/popup_owner.h"
#include "framework/window_registry.h"

using namespace zal;

namespace {

// A window that is on screen but not active, as one is right after it has been shown.
QDialog* ShownInactive(QWidget* owner, const char* name) {
  auto* w = new QDialog(owner);
  w->setObjectName(name);
  w->setAttribute(Qt::WA_ShowWithoutActivating);
  w->show();
  return w;
}

QString NameOf(const QWidget* w) { return w ? w->objectName() : QStringLiteral("(none)"); }

}  // namespace

class PopupOwnerTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { AfxSetMainWnd(nullptr); }

  void noMainWindowNoOwner() { QCOMPARE(NameOf(AfxGetPopupOwner()), QStringLiteral("(none)")); }

  void topmostWindowWhileNoneIsActive_data() {
    QTest::addColumn<QStringList>("shown");  // each owned by the one before; "-" is hidden
    QTest::addColumn<QString>("owner");
    QTest::newRow("the main window alone") << QStringList{} << "main";
    QTest::newRow("a progress window above it") << QStringList{"progress"} << "progress";
    QTest::newRow("a dialog above the progress window")
        << QStringList{"progress", "dialog"} << "dialog";
    QTest::newRow("a hidden window is not above") << QStringList{"progress", "-"} << "progress";
  }

  void topmostWindowWhileNoneIsActive() {
    QFETCH(QStringList, shown);
    QFETCH(QString, owner);
    const std::unique_ptr<QDialog> main(ShownInactive(nullptr, "main"));
    QWidget* last = main.get();
    for (const QString& name : shown) {
      QDialog* w = ShownInactive(last, qPrintable(name));
      if (name == "-") w->hide();
      last = w;
    }
    // A window of its own (the help window) is not above the main window.
    QDialog other;
    other.setObjectName("other");
    other.setAttribute(Qt::WA_ShowWithoutActivating);
    other.show();
    QVERIFY(!QApplication::activeWindow());
    QCOMPARE(NameOf(PopupOwnerOf(main.get())), owner);
  }

  // The main window still active while the window above it waits for the activation.
  void topmostWindowWhileTheMainOneIsActive() {
    const std::unique_ptr<QDialog> main(ShownInactive(nullptr, "main"));
    main->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), main.get());
    ShownInactive(main.get(), "progress");
    QCOMPARE(NameOf(PopupOwnerOf(main.get())), QStringLiteral("progress"));
  }
};

QTEST_MAIN(PopupOwnerTest)
#include "popup_owner_test.moc"
