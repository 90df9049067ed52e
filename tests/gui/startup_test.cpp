// The program as a whole: the application object's start-up and shutdown, the port
// setting loaded and saved around the main dialog, Communication Setup on the index it
// was started with, and the names that follow the command it was started under.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "app/config_app.h"
#include "gui_support.h"
#include "link/transact.h"
#include "dialogs/about_box.h"
#include "dialogs/com_setup_dialog.h"
#include "dialogs/resource.h"
#include "dialogs/config_dialog.h"
#include "framework/help.h"
#include "framework/qt/display_check.h"
#include "framework/qt/help_viewer.h"
#include "framework/qt/popup_owner.h"
#include "framework/window_registry.h"
#include "framework/message_box.h"
#include "framework/qt/message_box_hook.h"

using namespace zal;
using namespace zal::test;

namespace {

constexpr int kWait = 20000;

// What the user does in Communication Setup: nothing (no dialog), or choose an item
// (none, or "COM1".."COM4") and close with ok, cancel, escape or close.
struct SetupScript {
  QString choose;
  QString closeWith;
};

}  // namespace

// Qt Test runs each private slot as a test function, once per row of the slot of the same name
// with the _data suffix, and calls cleanup after each of those runs.
class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup();
  void portSettingAroundTheMainDialog_data();
  void portSettingAroundTheMainDialog();
  void otherSectionsOfTheProfileKept();
  void executableNameNamesProfileAndCaption();
  void startedThroughASymbolicLink();
  void aStartNameThatIsNoFileTakesTheExecutables_data();
  void aStartNameThatIsNoFileTakesTheExecutables();
  void framesCentred_data();
  void framesCentred();
  void aDisplayIsLookedForBeforeQtStarts_data();
  void aDisplayIsLookedForBeforeQtStarts();
  void withNoDisplayTheProgramSaysSoAndExits2();
};

void StartupTest::cleanup() {
  // Every message box that no MessageBoxRecorder took ends up in UnexpectedBoxes, so a box shown
  // by a case that did not expect it fails that case here, with all such texts joined by " | ".
  // The list is cleared only after the check, so the next case starts with an empty list when this
  // one passes.
  QVERIFY2(UnexpectedBoxes().isEmpty(), qPrintable(UnexpectedBoxes().join(" | ")));
  UnexpectedBoxes().clear();
}

// Each row gives the ComNum in the profile, the item to choose in Communication Setup ("-" opens
// Setup but changes nothing), how Setup is closed, how the main dialog is closed, what Setup's
// combo shows, and the ComNum saved. Indexes 0 to 3 are shown as COM1 to COM4. For example, in
// "COM3 stored, COM1 chosen", 2 is shown as COM3, COM1 is chosen and OK pressed, and 0 is saved.
void StartupTest::portSettingAroundTheMainDialog_data() {
  QTest::addColumn<QString>("stored");  // ComNum in the profile; empty: no profile at all
  QTest::addColumn<QString>("choose");  // empty: Communication Setup is not opened
  QTest::addColumn<QString>("closeSetup");
  QTest::addColumn<QString>("closeMain");
  QTest::addColumn<QString>("shownInSetup");
  QTest::addColumn<QString>("saved");
  // With no profile at all, the default index 2 is written out even when the main dialog is only
  // escaped.
  QTest::newRow("no profile, closed at once") << ""
                                              << ""
                                              << ""
                                              << "escape"
                                              << ""
                                              << "2";
  QTest::newRow("no profile, Exit") << ""
                                    << ""
                                    << ""
                                    << "enter"
                                    << ""
                                    << "2";
  QTest::newRow("COM1 stored, Cancel") << "0"
                                       << "-"
                                       << "cancel"
                                       << "escape"
                                       << "COM1"
                                       << "0";
  QTest::newRow("COM4 stored, OK") << "3"
                                   << "-"
                                   << "ok"
                                   << "escape"
                                   << "COM4"
                                   << "3";
  QTest::newRow("COM3 stored, COM1 chosen, Esc in main") << "2"
                                                         << "COM1"
                                                         << "ok"
                                                         << "escape"
                                                         << "COM3"
                                                         << "0";
  QTest::newRow("COM3 stored, COM4 chosen then Cancel") << "2"
                                                        << "COM4"
                                                        << "cancel"
                                                        << "escape"
                                                        << "COM3"
                                                        << "2";
  // Escape in Setup acts like Cancel: the chosen COM4 is dropped and 2 stays saved, even though
  // the main dialog is then closed with Enter.
  QTest::newRow("COM3 stored, COM4 chosen then Esc") << "2"
                                                     << "COM4"
                                                     << "escape"
                                                     << "enter"
                                                     << "COM3"
                                                     << "2";
  // An index outside 0 to 3 is shown as COM2, and OK turns it into 1. Cancel, the close box, or
  // never opening Setup leaves the stored value, for example 7 or -1, untouched in the saved
  // profile.
  QTest::newRow("out of range shown as COM2, OK") << "7"
                                                  << "-"
                                                  << "ok"
                                                  << "escape"
                                                  << "COM2"
                                                  << "1";
  QTest::newRow("out of range kept on Cancel") << "7"
                                               << "-"
                                               << "cancel"
                                               << "escape"
                                               << "COM2"
                                               << "7";
  QTest::newRow("negative kept on close box") << "-1"
                                              << "-"
                                              << "close"
                                              << "escape"
                                              << "COM2"
                                              << "-1";
  QTest::newRow("out of range kept without Setup") << "12"
                                                   << ""
                                                   << ""
                                                   << "escape"
                                                   << ""
                                                   << "12";
}

void StartupTest::portSettingAroundTheMainDialog() {
  QFETCH(QString, stored);
  QFETCH(QString, choose);
  QFETCH(QString, closeSetup);
  QFETCH(QString, closeMain);
  QFETCH(QString, shownInSetup);
  QFETCH(QString, saved);
  AppFixture app(AppFixture::DefaultExePath(), /*port*/ 1);
  // A row with an empty stored value writes no profile, so the program has to fall back on its
  // default.
  if (!stored.isEmpty()) app.writeProfile(QStringLiteral("[Com]\nComNum=%1\n").arg(stored));
  // Makes sure the no-profile rows really start without a file, or their expected default of 2
  // would prove nothing.
  QVERIFY(!stored.isEmpty() || !QFile::exists(app.profilePath()));

  QStringList firstTexts;
  QString shown, focusInSetup;
  // No row expects -100, so if the handler never ran, the later comparison with the loaded index
  // fails.
  int portWhileOpen = -100;
  bool mainClosed = false;
  // The key goes to the IDC_SHORT_PRESS edit, so Escape or Return goes through the dialog's own
  // key handling. mainClosed is set whichever key is sent, and InitInstance's return is checked
  // against it.
  auto closeTheMainDialog = [&](CConfigDialog* dlg) {
    if (closeMain == "escape")
      QTest::keyClick(W(dlg)->findChild<QWidget*>("IDC_SHORT_PRESS"), Qt::Key_Escape);
    if (closeMain == "enter")
      QTest::keyClick(W(dlg)->findChild<QWidget*>("IDC_SHORT_PRESS"), Qt::Key_Return);
    mainClosed = true;
  };
  // Mnemonics reach only the active window: wait until the window system has activated
  // the dialog, which on a slow machine comes well after it is shown.
  WhenReady(
      [] {
        CConfigDialog* dlg = ActiveModal<CConfigDialog>();
        return dlg && QApplication::activeWindow() == W(dlg);
      },
      [&] {
        CConfigDialog* dlg = ActiveModal<CConfigDialog>();
        // Reads the eleven line edits with ids 1002 to 1012 in order. After InitInstance returns,
        // their texts are compared with the eleven expected start-up values.
        for (int id = 1002; id <= 1012; ++id)
          firstTexts << qobject_cast<QLineEdit*>(QtWidget(dlg->GetDlgItem(id)))->text();
        // Taken while the main dialog is open and before any input, so it shows what was loaded
        // from the profile and not what was saved.
        portWhileOpen = theApp.m_portSetting.m_nPort;
        if (choose.isEmpty()) {
          closeTheMainDialog(dlg);
          return;
        }
        // Registered before the Alt+S press below, so that once that press opens Communication
        // Setup as a modal dialog, this handler runs inside it.
        WhenReady(
            [] { return ActiveModal<CComSetupDialog>() != nullptr; },
            [&] {
              CComSetupDialog* setup = ActiveModal<CComSetupDialog>();
              auto* combo = W(setup)->findChild<QComboBox*>("IDC_COM_PORT");
              // Read before any key reaches the combo, so it is the item Setup opened on.
              shown = combo->currentText();
              // An empty name when nothing has focus; the rows that open Setup expect IDOK.
              focusInSetup =
                  W(setup)->focusWidget() ? W(setup)->focusWidget()->objectName() : QString();
              if (choose != "-") {
                combo->setFocus();
                // Home goes to the first item, then each Down moves one item. The loop stops at
                // the chosen text or at the last item, so a text that is not in the list leaves
                // the last item selected, and the saved value shows that.
                QTest::keyClick(combo, Qt::Key_Home);
                while (combo->currentText() != choose && combo->currentIndex() < combo->count() - 1)
                  QTest::keyClick(combo, Qt::Key_Down);
              }
              // Pressed through the buttons themselves and the dialog's own key handling, so that
              // where the pointer or the focus happens to be on a slow machine does not matter.
              if (closeSetup == "ok") W(setup)->findChild<QPushButton*>("IDOK")->click();
              if (closeSetup == "cancel") W(setup)->findChild<QPushButton*>("IDCANCEL")->click();
              if (closeSetup == "escape") QTest::keyClick(W(setup), Qt::Key_Escape);
              if (closeSetup == "close") W(setup)->close();
              // Waits until Setup is gone and the main dialog is the active modal again, and only
              // then closes it, so the main dialog's keys are not sent into a closing Setup.
              WhenReady(
                  [] {
                    return ActiveModal<CConfigDialog>() != nullptr &&
                           !ActiveModal<CComSetupDialog>();
                  },
                  [&] { closeTheMainDialog(ActiveModal<CConfigDialog>()); });
            });
        // The Alt+S mnemonic is expected to open Communication Setup. It only works because the
        // outer wait made sure the main dialog was the active window.
        QTest::keyClick(W(dlg), Qt::Key_S, Qt::AltModifier);
      });

  MessageBoxRecorder boxes;
  // The whole session runs inside InitInstance: the WhenReady handlers act during its modal loops,
  // and it returns false once the main dialog has closed.
  QCOMPARE(theApp.InitInstance(), false);
  QVERIFY(mainClosed);
  QCOMPARE(boxes.texts(), QStringList());
  // The values the main dialog's fields show on every start, whatever the port setting.
  QCOMPARE(firstTexts, (QStringList{"120", "1000", "10000", "1000", "4000", "10", "7", "10", "15",
                                    "5", "240"}));
  // Loaded before the dialog took input; the default for a missing entry is 2.
  QCOMPARE(portWhileOpen, stored.isEmpty() ? 2 : stored.toInt());
  QCOMPARE(shown, shownInSetup);
  if (!shownInSetup.isEmpty()) QCOMPARE(focusInSetup, QStringLiteral("IDOK"));
  // Compared after trimming, so only the [Com] section with the one saved ComNum may be in the
  // file.
  QCOMPARE(app.profileText().trimmed(), QStringLiteral("[Com]\nComNum=%1").arg(saved));
  // Once InitInstance has returned, no main window is left registered.
  QVERIFY(!AfxGetMainWnd());
}

void StartupTest::otherSectionsOfTheProfileKept() {
  AppFixture app;
  // The profile has a comment line, other sections, a lower-case [com] section with comnum in
  // lower case, and an extra key. The index 0 is still loaded from it, and the file must come back
  // byte for byte.
  const QString before =
      "; ZalConfig\n[Ports]\nCOM1=/dev/ttyUSB0\n\n[com]\ncomnum=0\nOther=x\n[Extra]\nKey=Value\n";
  app.writeProfile(before);
  WhenReady([] { return ActiveModal<CConfigDialog>() != nullptr; },
            [] { QTest::keyClick(W(ActiveModal<CConfigDialog>()), Qt::Key_Escape); });
  QCOMPARE(theApp.InitInstance(), false);
  QCOMPARE(theApp.m_portSetting.m_nPort, 0);
  QCOMPARE(app.profileText(), before);  // the index saved is the one loaded: nothing changes
}

void StartupTest::executableNameNamesProfileAndCaption() {
  QTemporaryDir bin;
  // An executable named OtherName in a temporary folder: the profile is named after it, and no
  // manual lies beside it.
  AppFixture app(bin.filePath("OtherName"));
  QCOMPARE(QFileInfo(app.profilePath()).fileName(), QStringLiteral("OtherName.INI"));
  QStringList captions;
  MessageBoxRecorder boxes([&](const ShownBox& box) { captions << box.caption; });
  WhenReady([] { return ActiveModal<CConfigDialog>() != nullptr; },
            [] {
              CConfigDialog* dlg = ActiveModal<CConfigDialog>();
              auto* edit = W(dlg)->findChild<QLineEdit*>("IDC_SHUTDOWN_DELAY");
              // 5 is below the allowed range of 10 to 6000, so Return brings the range message box
              // and the dialog stays open.
              TypeInto(edit, "5");
              QTest::keyClick(edit, Qt::Key_Return);  // refused: the dialog stays
              QTest::keyClick(edit, Qt::Key_F1);      // no manual beside OtherName
              QTest::keyClick(edit, Qt::Key_Escape);
            });
  QCOMPARE(theApp.InitInstance(), false);
  QCOMPARE(boxes.texts(),
           (QStringList{"Please enter an integer between 10 and 6000.", "Failed to launch help."}));
  // Both boxes take the executable's name as their caption.
  QCOMPARE(captions, (QStringList{"OtherName", "OtherName"}));
  // The range box is owned by the main dialog, as its object name shows.
  QCOMPARE(boxes.boxes().front().owner, QStringLiteral("IDD_ZALCONFIG_DIALOG"));
  QCOMPARE(app.profileText().trimmed(), QStringLiteral("[Com]\nComNum=2"));
  // No profile under the default name is created beside it.
  QVERIFY(!QFile::exists(QFileInfo(app.profilePath()).dir().filePath("ZalConfig.INI")));
}

// A start name that ends in no file name (".", "..", a folder, or nothing) gives the executable's
// own name, ZalConfig. A real file name is kept as it is, even one that begins with a dot.
void StartupTest::aStartNameThatIsNoFileTakesTheExecutables_data() {
  QTest::addColumn<QString>("startedAs");
  QTest::addColumn<QString>("name");
  QTest::newRow("dot") << "."
                       << "ZalConfig";
  QTest::newRow("dot dot") << ".."
                           << "ZalConfig";
  QTest::newRow("a folder's dot") << "/usr/local/bin/."
                                  << "ZalConfig";
  QTest::newRow("a folder's dot dot") << "bin/.."
                                      << "ZalConfig";
  QTest::newRow("a folder") << "bin/"
                            << "ZalConfig";
  QTest::newRow("empty") << ""
                         << "ZalConfig";
  QTest::newRow("a name of its own") << "/opt/zal/OtherName"
                                     << "OtherName";
  QTest::newRow("a name beginning with a dot") << "./.hidden"
                                               << ".hidden";
}

void StartupTest::aStartNameThatIsNoFileTakesTheExecutables() {
  QFETCH(QString, startedAs);
  QFETCH(QString, name);
  AppFixture app;
  // The first argument is the name the program was started as, the second the path of the
  // executable it runs.
  theApp.SetExecutable(startedAs.toStdString(), AppFixture::DefaultExePath().toStdString());
  QCOMPARE(QString::fromStdString(theApp.m_strAppName), name);
  // The profile's file name is always the derived name plus ".INI", for example ".hidden.INI" for
  // "./.hidden".
  QCOMPARE(QFileInfo(QString::fromStdString(theApp.m_strProfilePath)).fileName(), name + ".INI");
}

void StartupTest::startedThroughASymbolicLink() {
  QTemporaryDir bin;
  AppFixture app;
  // The process as started: argv[0] is the link, /proc/self/exe this test's own executable.
  const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
  const QString selfLink = bin.filePath("OtherName");
  QVERIFY(QFile::link(self, selfLink));
  // Only argv[0] is passed: the name comes from the link, and the executable path is compared with
  // the link's canonical target.
  theApp.SetExecutableFromProcess(selfLink.toLocal8Bit().constData());
  QCOMPARE(QString::fromStdString(theApp.m_strAppName), QStringLiteral("OtherName"));
  QCOMPARE(QString::fromStdString(theApp.m_strExePath), self);
  QCOMPARE(QFileInfo(app.profilePath()).fileName(), QStringLiteral("OtherName.INI"));

  // The program itself through a link OtherName -> ZalConfig: the profile and the captions
  // are OtherName's, the manual beside ZalConfig is found, and the start-up installs the
  // port that reaches the device named in OtherName.INI.
  const QString link = bin.filePath("linked/OtherName");
  QVERIFY(QDir().mkpath(QFileInfo(link).absolutePath()));
  QVERIFY(QFile::link(AppFixture::DefaultExePath(), link));
  theApp.SetExecutable(link.toStdString(), AppFixture::DefaultExePath().toStdString());
  // With makePort emptied, the frames SimDevice receives can only come through the port that
  // start-up installs itself.
  theApp.m_services.link.makePort = nullptr;
  SimDevice sim(app, "COM3");
  QStringList captions;
  bool helpShown = false;
  MessageBoxRecorder boxes([&](const ShownBox& box) { captions << box.caption; });
  WhenReady(
      [] { return ActiveModal<CConfigDialog>() != nullptr; },
      [&] {
        CConfigDialog* dlg = ActiveModal<CConfigDialog>();
        auto* edit = W(dlg)->findChild<QLineEdit*>("IDC_SHUTDOWN_DELAY");
        W(dlg)->findChild<QPushButton*>("IDC_READ")->click();  // Read from ZAL, within the handler
        TypeInto(edit, "5");
        QTest::keyClick(edit, Qt::Key_Return);  // refused: the dialog stays
        QTest::keyClick(edit, Qt::Key_F1);
        // Checked before Escape closes the dialog. The help window appears because the manual is
        // looked up beside ZalConfig, the link's target, and not beside the link.
        helpShown = AfxGetHelpWindow() && AfxGetHelpWindow()->isVisible();
        QTest::keyClick(edit, Qt::Key_Escape);
      });
  QCOMPARE(theApp.InitInstance(), false);
  // Only the range box appears, with no "Failed to launch help." as in the test where the
  // executable itself was named OtherName.
  QCOMPARE(boxes.texts(), QStringList{"Please enter an integer between 10 and 6000."});
  QCOMPARE(captions, QStringList{"OtherName"});
  QVERIFY(helpShown);
  // The click on Read has to have sent exactly the frames of a read transfer to the simulated
  // COM3.
  QCOMPARE(sim.waitForFrames(int(ReadTransferFrames().size())), ReadTransferFrames());
  // Only the end of the profile is compared, because the file may hold more than the [Com] section
  // here.
  QVERIFY(app.profileText().trimmed().endsWith(QStringLiteral("[Com]\nComNum=2")));
  QVERIFY(!QFile::exists(QFileInfo(app.profilePath()).dir().filePath("ZalConfig.INI")));
}

// Three placements of the main dialog for each of the two popups. addRow puts the popup's name
// into each row name through %s.
void StartupTest::framesCentred_data() {
  QTest::addColumn<QString>("popup");   // "setup" or "about"
  QTest::addColumn<QString>("mainAt");  // where the main dialog is moved first
  for (const char* popup : {"setup", "about"}) {
    QTest::addRow("%s over the main dialog where it opened", popup) << popup << "";
    QTest::addRow("%s over the main dialog near the top left", popup) << popup << "top-left";
    // Half of the main dialog beyond the work area's right edge: the dialog stays inside it.
    QTest::addRow("%s kept inside the work area", popup) << popup << "right";
  }
}

// The main dialog opens with its frame centred in the screen's work area; Communication
// Setup and the About box open with their frames' centres on the main dialog's frame's.
void StartupTest::framesCentred() {
  QFETCH(QString, popup);
  QFETCH(QString, mainAt);
  AppFixture app;
  QRect work, mainOpened, mainFrame, popupFrame;
  // Waits until neither popup is still the active modal, so the close goes to the main dialog and
  // not to a popup that is still closing.
  auto closeTheMainDialog = [] {
    WhenReady(
        [] {
          return ActiveModal<CConfigDialog>() != nullptr && !ActiveModal<CComSetupDialog>() &&
                 !ActiveModal<CAboutBox>();
        },
        [] { W(ActiveModal<CConfigDialog>())->close(); });
  };
  // Measured once the main dialog is active: the window system tells a new window's frame
  // only as it shows it, and the dialog centres itself again by the frame it then has (at
  // the latest on its activation), so the modal dialog alone may still be placed by a guess.
  WhenReady(
      [] {
        CConfigDialog* dlg = ActiveModal<CConfigDialog>();
        return dlg && W(dlg)->isActiveWindow();
      },
      [&] {
        CConfigDialog* dlg = ActiveModal<CConfigDialog>();
        QDialog* main = W(dlg);
        // The work area of the screen the dialog is on, which leaves out panels and docks.
        work = main->screen()->availableGeometry();
        mainOpened = main->frameGeometry();
        if (mainAt == "top-left") main->move(work.topLeft() + QPoint(20, 30));
        // Moves the frame so that its left edge is half its width inside the work area's right
        // edge. With a right edge at 1919 and a width of 600, x is 1619 and 300 pixels stick out.
        if (mainAt == "right") main->move(work.right() - mainOpened.width() / 2, work.top() + 100);
        // Read again after the move, because the popup is expected to centre on where the main
        // dialog is now, not where it opened.
        mainFrame = main->frameGeometry();
        auto takeAndClose = [&](QDialog* w) {
          popupFrame = w->frameGeometry();
          w->close();
          closeTheMainDialog();
        };
        if (popup == "setup") {
          WhenReady([] { return ActiveModal<CComSetupDialog>() != nullptr; },
                    [&] { takeAndClose(W(ActiveModal<CComSetupDialog>())); });
          main->findChild<QPushButton*>("IDC_COM_SETUP")->click();  // returns when Setup has closed
        } else {
          WhenReady([] { return ActiveModal<CAboutBox>() != nullptr; },
                    [&] { takeAndClose(W(ActiveModal<CAboutBox>())); });
          // Called directly with the About command, as the system menu would, and it returns only
          // once the About box has closed.
          dlg->OnSysCommand(IDM_ABOUTBOX, 0);
        }
      });
  QCOMPARE(theApp.InitInstance(), false);
  // An invalid rectangle means takeAndClose never ran, so the popup never opened.
  QVERIFY(popupFrame.isValid());
  // Formats the centre's offset as "dx,dy" for the failure messages.
  const auto off = [](const QRect& frame, const QPoint& centre) {
    const QPoint d = frame.center() - centre;
    return QStringLiteral("%1,%2").arg(d.x()).arg(d.y());
  };
  // Within a pixel: an odd difference of sizes has no whole-pixel centre.
  auto centredOn = [](const QRect& frame, const QPoint& centre) {
    return (frame.center() - centre).manhattanLength() <= 1;
  };
  QVERIFY2(centredOn(mainOpened, work.center()),
           qPrintable("main dialog off by " + off(mainOpened, work.center())));
  QVERIFY2(work.contains(popupFrame),
           qPrintable(QStringLiteral("%1 outside the work area").arg(popup)));
  // With the main dialog half outside, centring would push the popup past the edge. It is expected
  // to be moved left until its right edge is the work area's, and still be centred vertically
  // within a pixel.
  if (mainAt == "right") {
    QCOMPARE(popupFrame.right(), work.right());
    QVERIFY2(qAbs(popupFrame.center().y() - mainFrame.center().y()) <= 1,
             qPrintable(off(popupFrame, mainFrame.center())));
  } else {
    QVERIFY2(centredOn(popupFrame, mainFrame.center()),
             qPrintable(popup + " off by " + off(popupFrame, mainFrame.center())));
  }
}

// QT_QPA_PLATFORM names one platform or a ';' list. xcb needs DISPLAY and wayland needs
// WAYLAND_DISPLAY; offscreen and vnc need neither, and options after ':' do not matter. A list is
// enough if any entry is there. A -platform or --platform argument wins over the environment, and
// one with no name following finds no display.
void StartupTest::aDisplayIsLookedForBeforeQtStarts_data() {
  QTest::addColumn<QString>("display");
  QTest::addColumn<QString>("wayland");
  QTest::addColumn<QString>("platform");       // QT_QPA_PLATFORM
  QTest::addColumn<QStringList>("arguments");  // after the program's name
  QTest::addColumn<bool>("available");
  QTest::newRow("nothing") << ""
                           << ""
                           << "" << QStringList() << false;
  QTest::newRow("X11") << ":0"
                       << ""
                       << "" << QStringList() << true;
  QTest::newRow("Wayland") << ""
                           << "wayland-0"
                           << "" << QStringList() << true;
  QTest::newRow("offscreen") << ""
                             << ""
                             << "offscreen" << QStringList() << true;
  QTest::newRow("offscreen with options")
      << ""
      << ""
      << "offscreen:fontengine=freetype" << QStringList() << true;
  QTest::newRow("vnc") << ""
                       << ""
                       << "vnc" << QStringList() << true;
  QTest::newRow("xcb without DISPLAY") << ""
                                       << "wayland-0"
                                       << "xcb" << QStringList() << false;
  QTest::newRow("wayland without WAYLAND_DISPLAY") << ":0"
                                                   << ""
                                                   << "wayland" << QStringList() << false;
  QTest::newRow("a list, the second there") << ":0"
                                            << ""
                                            << "wayland;xcb" << QStringList() << true;
  QTest::newRow("a list, none there") << ""
                                      << ""
                                      << "wayland-egl;xcb" << QStringList() << false;
  QTest::newRow("-platform offscreen") << ""
                                       << ""
                                       << "" << QStringList{"-platform", "offscreen"} << true;
  QTest::newRow("--platform over the environment")
      << ""
      << ""
      << "offscreen" << QStringList{"--platform", "xcb"} << false;
  QTest::newRow("-platform with no name") << ""
                                          << ""
                                          << "" << QStringList{"-platform"} << false;
}

// The test's own environment, changed for one case and put back however the case ends.
class ScopedEnvironment {
 public:
  // Saves whether each variable was set, as well as its value, so that one that was unset becomes
  // unset again rather than set to empty. An empty new value unsets the variable.
  ScopedEnvironment(std::initializer_list<std::pair<const char*, QString>> values) {
    for (const auto& [name, value] : values) {
      m_saved.emplace_back(name, qEnvironmentVariableIsSet(name), qgetenv(name));
      if (value.isEmpty())
        qunsetenv(name);
      else
        qputenv(name, value.toLocal8Bit());
    }
  }
  ~ScopedEnvironment() {
    for (const auto& [name, wasSet, value] : m_saved) {
      if (wasSet)
        qputenv(name, value);
      else
        qunsetenv(name);
    }
  }

 private:
  // The names are kept as pointers, so they must outlive the object; the string literals passed in
  // always do.
  std::vector<std::tuple<const char*, bool, QByteArray>> m_saved;
};

void StartupTest::aDisplayIsLookedForBeforeQtStarts() {
  QFETCH(QString, display);
  QFETCH(QString, wayland);
  QFETCH(QString, platform);
  QFETCH(QStringList, arguments);
  QFETCH(bool, available);
  const ScopedEnvironment env{
      {"DISPLAY", display}, {"WAYLAND_DISPLAY", wayland}, {"QT_QPA_PLATFORM", platform}};
  // The program's name comes first, as in a real argv. The arguments are kept in owned byte
  // arrays, and argv points into their data.
  std::vector<QByteArray> bytes{"ZalConfig"};
  for (const QString& a : arguments) bytes.push_back(a.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& b : bytes) argv.push_back(b.data());
  // A null pointer ends the array, as with main's argv, but the count passed alongside does not
  // include it.
  argv.push_back(nullptr);
  QCOMPARE(DisplayAvailable(int(bytes.size()), argv.data()), available);
}

// Started from a shell with no display, the program says so in its own name and what to do,
// and ends with the status of bad usage instead of Qt's abort.
void StartupTest::withNoDisplayTheProgramSaysSoAndExits2() {
  // XDG_CONFIG_HOME is pointed at an empty folder, so any profile the program wrote would turn up
  // there and be caught at the end.
  QTemporaryDir bin, xdg;
  const QString link = bin.filePath("OtherName");
  QVERIFY(QFile::link(AppFixture::DefaultExePath(), link));
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Removes all three variables that DisplayAvailable looks at, so nothing in the test's own
  // environment gives a display.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
  env.insert("XDG_CONFIG_HOME", xdg.path());
  program.setProcessEnvironment(env);
  // Started through the link, so the message and the suggested command have to use the name
  // OtherName.
  program.start(link, {});
  QVERIFY(program.waitForFinished(kWait));
  QCOMPARE(program.exitStatus(), QProcess::NormalExit);
  // Exit status 2, which the message marks as bad usage, and a normal exit rather than a crash.
  QCOMPARE(program.exitCode(), 2);
  const QString err = QString::fromLocal8Bit(program.readAllStandardError());
  QVERIFY2(
      err.startsWith("OtherName: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"),
      qPrintable(err));
  QVERIFY2(err.contains("xvfb-run -a OtherName\n"), qPrintable(err));
  // Everything goes to standard error; standard output stays empty.
  QCOMPARE(program.readAllStandardOutput(), QByteArray());
  QVERIFY2(QDir(xdg.path()).isEmpty(), "a start with no display wrote a profile");
}

// QTEST_MAIN provides main and runs every test slot. The moc output is included here because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
