// The program and a real adapter: a transfer whose port does not open, or opens but refuses
// its settings, says why, once, when it has ended; Communication Setup shows the device
// behind each COM name and assigns a found one, which the next transfer uses and the
// profile keeps after shutdown, or the program says why it could not keep it.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/config_app.h"
#include "gui_support.h"
#include "refusing_line.h"
#include "config/port_assignments.h"
#include "link/transact.h"
#include "support/fake_system.h"
#include "dialogs/com_setup_dialog.h"
#include "framework/qt/popup_owner.h"
#include "framework/window_registry.h"
#include "framework/message_box.h"
#include "framework/qt/message_box_hook.h"

using namespace zal;
using namespace zal::test;

namespace {

constexpr const char* kAsUser = "ZAL_PORT_CHOICE_AS_USER";  // the device to read, as nobody

// What the user sees of one transfer: every box, and whether the progress window had gone
// when each came.
struct Transfer {
  QStringList boxes;
  bool afterTheTransfer = true;
};

Transfer Run(MainDialog& m, bool write, std::function<void(const ShownBox&)> also = {}) {
  Transfer t;
  MessageBoxRecorder boxes([&](const ShownBox& b) {
    if (!b.text.startsWith("Read Error") && !NoTransferWindowLeft()) t.afterTheTransfer = false;
    if (also) also(b);
  });
  if (!(write ? m.write() : m.read())) t.boxes << "(the handler did not return)";
  t.boxes << boxes.texts();
  return t;
}

// A read as the user nobody, in a copy of this test: prints the boxes it saw. Nothing of
// the build tree is needed, which nobody may not be able to enter.
int ReadAsUser() {
  AppFixture app;
  app.writePorts({{"COM3", qEnvironmentVariable(kAsUser)}});
  theApp.m_portSetting.m_nPort = 2;
  CConfigDialog dlg(theApp.m_services);
  AfxSetMainWnd(&dlg);
  dlg.Create(CConfigDialog::IDD);
  W(&dlg)->show();
  MessageBoxRecorder boxes;
  W(&dlg)->findChild<QPushButton*>("IDC_READ")->click();
  std::printf("%s", qPrintable(boxes.texts().join("\n--\n")));
  AfxSetMainWnd(nullptr);
  return 0;
}

// Holds the flock of `path` in a child process until destroyed.
class LockHolder {
 public:
  explicit LockHolder(const QString& path) {
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
      const char ok = (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ? 'y' : 'n';
      (void)!::write(ready[1], &ok, 1);
      char c;
      (void)!::read(release_[0], &c, 1);
      ::_exit(0);
    }
    char ok = 0;
    locked_ = ::read(ready[0], &ok, 1) == 1 && ok == 'y';
    ::close(ready[0]);
    ::close(ready[1]);
  }
  ~LockHolder() {
    if (pid_ > 0) {
      (void)!::write(release_[1], "x", 1);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }
  bool locked() const { return locked_; }
  pid_t pid() const { return pid_; }

 private:
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool locked_ = false;
};

// Mnemonics reach only the active window: Communication Setup is open and activated.
bool SetupActive() {
  CComSetupDialog* setup = ActiveModal<CComSetupDialog>();
  return setup && QApplication::activeWindow() == W(setup);
}

// Runs the whole program: Communication Setup is opened from the main dialog, `inSetup`
// does its part and presses OK, and Esc closes the main dialog. Returns the boxes shown,
// each with whether the main dialog had gone when it came.
QStringList RunTheProgram(const std::function<void(CComSetupDialog*)>& inSetup, bool* done) {
  QStringList shown;
  WhenReady(
      [] {
        CConfigDialog* dlg = ActiveModal<CConfigDialog>();
        return dlg && QApplication::activeWindow() == W(dlg);
      },
      [&] {
        CConfigDialog* dlg = ActiveModal<CConfigDialog>();
        WhenReady(SetupActive, [&] {
          CComSetupDialog* setup = ActiveModal<CComSetupDialog>();
          inSetup(setup);
          W(setup)->findChild<QPushButton*>("IDOK")->click();
          WhenReady(
              [] {
                return ActiveModal<CConfigDialog>() != nullptr && !ActiveModal<CComSetupDialog>();
              },
              [&] {
                QTest::keyClick(
                    W(ActiveModal<CConfigDialog>())->findChild<QWidget*>("IDC_SHORT_PRESS"),
                    Qt::Key_Escape);
                *done = true;
              });
        });
        QTest::keyClick(W(dlg), Qt::Key_S, Qt::AltModifier);
      });
  MessageBoxRecorder boxes([&](const ShownBox& b) {
    bool mainGone = true;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (dynamic_cast<CConfigDialog*>(DialogOf(w)) && w->isVisible()) mainGone = false;
    shown << (mainGone ? "" : "(with the main dialog on screen) ") + b.text;
  });
  if (theApp.InitInstance()) shown << "(InitInstance returned true)";
  return shown;
}

// Chooses COM`n` (1 to 4) in the list of Communication Setup.
void ChoosePort(CComSetupDialog* setup, int n) {
  auto* list = W(setup)->findChild<QComboBox*>("IDC_COM_PORT");
  list->setFocus();
  while (list->currentIndex() < n - 1) QTest::keyClick(list, Qt::Key_Down);
  while (list->currentIndex() > n - 1) QTest::keyClick(list, Qt::Key_Up);
}

}  // namespace

class PortChoiceTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup();
  void openFailureSaidOnceAfterTheTransfer_data();
  void openFailureSaidOnceAfterTheTransfer();
  void refusedSettingsSaidOnceAfterTheTransfer_data();
  void refusedSettingsSaidOnceAfterTheTransfer();
  void permissionDeniedAsNobody();
  void adapterPulledDuringARead();
  void comSetupAssignsAFoundDevice_data();
  void comSetupAssignsAFoundDevice();
  void comSetupWithNoAdapter();
  void comSetupFollowsAdaptersPluggedAndPulled();
  void assignmentReachesTheProfileAtShutdown();
  void failedSaveAtShutdownSaidOnce_data();
  void failedSaveAtShutdownSaidOnce();
};

void PortChoiceTest::cleanup() {
  theApp.m_services.portAssignments = PortAssignments();
  theApp.m_services.systemRoots = SystemRoots();
  CheckNothingLeftOver();
}

void PortChoiceTest::openFailureSaidOnceAfterTheTransfer_data() {
  QTest::addColumn<QString>("target");
  QTest::addColumn<bool>("write");
  QTest::newRow("no such device, read") << "missing" << false;
  QTest::newRow("no such device, write") << "missing" << true;
  QTest::newRow("not a serial device") << "file" << false;
  QTest::newRow("busy under another process's lock") << "busy" << false;
  QTest::newRow("a port that opens: nothing more") << "works" << false;
}

void PortChoiceTest::openFailureSaidOnceAfterTheTransfer() {
  QFETCH(QString, target);
  QFETCH(bool, write);
  MainDialog m;
  QTemporaryDir scratch;
  QString device = m.sim.device();
  if (target == "missing") device = scratch.filePath("ttyUSB9");
  if (target == "file") {
    device = scratch.filePath("notes.txt");
    QFile file(device);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a serial line\n");
  }
  m.app.writePorts({{"COM3", device}});
  std::unique_ptr<LockHolder> holder;
  if (target == "busy") {
    holder = std::make_unique<LockHolder>(device);
    QVERIFY(holder->locked());
  }
  QVERIFY(QTest::qWaitForWindowActive(m.window()));

  const Transfer t = Run(m, write);
  const QString verb = write ? "write" : "read";
  const QString head = "COM3 (" + device + ") could not be opened: ";
  const QString nothing = write ? "\nNothing was sent to the controller, so nothing was written."
                                : "\nNothing was sent to the controller, so nothing was read.";
  if (target == "works") {
    QCOMPARE(t.boxes, QStringList());
    QCOMPARE(m.sim.waitForFrames(15), ReadTransferFrames());
    return;
  }
  QCOMPARE(t.boxes.size(), 1);
  QVERIFY(t.afterTheTransfer);
  const QString text = t.boxes.front();
  if (target == "missing") {
    QVERIFY2(text.startsWith(head + "no such device " + device + "." + nothing + "\n"),
             qPrintable(text));
    // Which serial devices exist differs from machine to machine; the list or its absence is said.
    QVERIFY2(text.contains("\nSerial devices on this system:\n  ") ||
                 text.contains("\nNo serial devices found"),
             qPrintable(text));
    QVERIFY2(text.endsWith(
                 "\nPlug the adapter in, or choose the device for COM3 in COM Setup..., then " +
                 verb + " again."),
             qPrintable(text));
  }
  if (target == "file")
    QCOMPARE(text, head + device + " is not a serial device (-rw-r--r--); nothing was sent to it." +
                       nothing +
                       "\nChoose a serial device for COM3 in COM Setup..., then read again.");
  if (target == "busy") {
    QVERIFY2(text.startsWith(head + "busy: another program has the port open." + nothing +
                             "\nLocked by:\n  process " + QString::number(holder->pid()) + " ("),
             qPrintable(text));
    // One instruction, the last sentence, that names the transfer to run again.
    // (Where ModemManager runs, the same sentence also offers to wait for it.)
    QVERIFY2(
        text.contains(")\nClose that program, ") && text.endsWith(", then " + verb + " again."),
        qPrintable(text));
    QCOMPARE(text.count("again"), 1);
  }
  QCOMPARE(m.sim.frames(), QStringList());
}

void PortChoiceTest::refusedSettingsSaidOnceAfterTheTransfer_data() {
  QTest::addColumn<bool>("line");
  QTest::addColumn<bool>("timeouts");
  QTest::addColumn<int>("from");  // the first exchange refused
  QTest::addColumn<bool>("write");
  QTest::newRow("line settings, read") << true << false << 0 << false;
  QTest::newRow("line settings, write") << true << false << 0 << true;
  QTest::newRow("time-outs, read") << false << true << 0 << false;
  QTest::newRow("both, write") << true << true << 0 << true;
  QTest::newRow("line settings from the eighth exchange on, read") << true << false << 7 << false;
}

// A port that opens but refuses its settings fails every exchange it refuses without a word
// of the exchange's own; the requests still go out. The transfer says so once, at its end.
void PortChoiceTest::refusedSettingsSaidOnceAfterTheTransfer() {
  QFETCH(bool, line);
  QFETCH(bool, timeouts);
  QFETCH(int, from);
  QFETCH(bool, write);
  MainDialog m;
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  Transfer t;
  {
    const RefusingLine refusing({line, timeouts}, from);
    t = Run(m, write);
  }
  const QString verb = write ? "write" : "read";
  const QString what = line && timeouts
                           ? "the line settings 9600 bit/s, 8 data bits, no parity, 1 stop bit and "
                             "the read and write time-outs"
                       : line ? "the line settings 9600 bit/s, 8 data bits, no parity, 1 stop bit"
                              : "the read and write time-outs";
  const QString requests =
      from == 0 ? "Every request of this " + verb
                : QString("%1 of the 15 requests of this %2").arg(15 - from).arg(verb);
  const QString outcome = write ? ": whether the controller took those values is not known."
                                : ", so those values were not read.";
  QCOMPARE(
      t.boxes,
      QStringList{"COM3 (" + m.sim.device() + ") opened but refused " + what + ".\n" + requests +
                  " went out on a line not set up for the controller, and no answer was read" +
                  outcome +
                  "\nThis device may not be a serial port for the controller: choose its "
                  "adapter for COM3 in COM Setup..., then " +
                  verb + " again."});
  QVERIFY(t.afterTheTransfer);
  QCOMPARE(m.sim.waitForFrames(15).size(), 15);  // each request went out all the same
  if (!write) QCOMPARE(m.fieldTexts(), kDefaultTexts);
}

void PortChoiceTest::permissionDeniedAsNobody() {
  const passwd* nobody = ::getpwnam("nobody");
  const group* dialout = ::getgrnam("dialout");
  if (::geteuid() != 0 || !nobody || !dialout || ::access("/usr/bin/setpriv", X_OK) != 0)
    QSKIP("needs root, the user nobody, the group dialout and setpriv");
  SimProcess sim;
  const std::string device = sim.start();
  // As a serial adapter is on Debian: root's, group dialout, rw for both.
  QCOMPARE(::chown(device.c_str(), 0, dialout->gr_gid), 0);
  QCOMPARE(::chmod(device.c_str(), 0660), 0);
  QTemporaryDir bin, xdg;
  const QString copy = bin.filePath("port_choice_test");
  QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
  const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                    QFileDevice::ExeOther;
  QVERIFY(QFile::setPermissions(bin.path(), open));
  QVERIFY(QFile::setPermissions(copy, open));
  QCOMPARE(::chown(xdg.path().toLocal8Bit().constData(), nobody->pw_uid, nobody->pw_gid), 0);
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kAsUser, QString::fromStdString(device));
  env.insert("XDG_CONFIG_HOME", xdg.path());
  env.insert("TMPDIR", xdg.path());
  child.setProcessEnvironment(env);
  child.start("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups", copy});
  QVERIFY(child.waitForFinished(60000));
  QCOMPARE(child.exitCode(), 0);
  const QString d = QString::fromStdString(device);
  QCOMPARE(QString::fromLocal8Bit(child.readAllStandardOutput()),
           "COM3 (" + d + ") could not be opened: permission denied (" + d +
               " is crw-rw----, group dialout).\n"
               "Nothing was sent to the controller, so nothing was read.\n"
               "Members of the group dialout may use it. Join it with\n"
               "  sudo usermod -aG dialout nobody\n"
               "then log out and in again\n"
               "When that is done, read again.");
  QVERIFY(sim.logLines().empty());
}

// The answer to LongPress stops half-way and the line hangs up; the device node is gone
// when the user has read the message, as when an adapter is pulled out.
void PortChoiceTest::adapterPulledDuringARead() {
  MainDialog m({"--fault", "hangup:7"});
  QTemporaryDir scratch;
  const QString node = scratch.filePath("ttyUSB0");
  QVERIFY(QFile::link(m.sim.device(), node));
  m.app.writePorts({{"COM3", node}});
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  const Transfer t = Run(m, false, [&](const ShownBox& b) {
    if (b.text == "Read Error") QFile::remove(node);
  });
  QCOMPARE(t.boxes.size(), 2);
  QCOMPARE(t.boxes[0], QStringLiteral("Read Error"));
  // Begin, the firmware query and four reads went through; LongPress got its Read Error;
  // the other seven reads and the end found no device.
  QVERIFY2(t.boxes[1].startsWith(
               "COM3 (" + node + ") could not be opened: no such device " + node +
               ".\n8 of the 15 exchanges of this read could not open the port and sent nothing.\n"),
           qPrintable(t.boxes[1]));
  QVERIFY(t.afterTheTransfer);
  QCOMPARE(m.fieldTexts(), kDefaultTexts);
}

void PortChoiceTest::comSetupAssignsAFoundDevice_data() {
  QTest::addColumn<bool>("confirm");
  QTest::newRow("OK keeps the assignment") << true;
  QTest::newRow("Cancel drops it") << false;
}

// Keyboard only: COM4 in the list, Alt+F to the devices found, Tab to Assign and Space to
// press it, Shift+Tab back, Enter for OK or Esc for Cancel. The device found is an FTDI adapter
// whose node leads to the simulated controller.
void PortChoiceTest::comSetupAssignsAFoundDevice() {
  QFETCH(bool, confirm);
  MainDialog m;  // its device is on COM3
  QTemporaryDir root;
  FakeSystem system(root.path().toStdString());
  system.UsbSerial("ttyUSB0", "ftdi_sio", kFtdiA, kFtdiAId);
  const QString node = root.filePath("dev/ttyUSB0");
  QVERIFY(QFile::remove(node));
  QVERIFY(QFile::link(m.sim.device(), node));
  theApp.m_services.systemRoots = system.Roots();
  const QString byId = root.filePath(QString("dev/serial/by-id/") + kFtdiAId);
  QVERIFY(QTest::qWaitForWindowActive(m.window()));

  QString before, after, found;
  bool handled = false;
  WhenReady(SetupActive, [&] {
    CComSetupDialog* setup = ActiveModal<CComSetupDialog>();
    auto* list = W(setup)->findChild<QComboBox*>("IDC_COM_PORT");
    auto* shown = W(setup)->findChild<QLineEdit*>("IDC_PORT_DEVICE");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);  // COM4
    before = shown->text();
    QTest::keyClick(W(setup), Qt::Key_F, Qt::AltModifier);
    found = QApplication::focusWidget()
                ? QApplication::focusWidget()->objectName() + ": " +
                      W(setup)->findChild<QComboBox*>("IDC_FOUND_DEVICES")->currentText()
                : QString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (QApplication::focusWidget() == W(setup)->findChild<QPushButton*>("IDC_ASSIGN"))
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    after = shown->text();
    SaveScreenshot(W(setup), "com_setup_device");
    // Back on the list, where Enter is OK's (on a button without a default role it is not).
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), confirm ? Qt::Key_Return : Qt::Key_Escape);
    handled = true;
  });
  QVERIFY(m.pressMnemonic(Qt::Key_S, "IDC_COM_SETUP"));
  QVERIFY(handled);
  QCOMPARE(before, QStringLiteral("/dev/ttyS3 (the default), not present"));
  QCOMPARE(found, "IDC_FOUND_DEVICES: " + node +
                      ": FTDI FT232R USB UART, serial A10K5B3C (0403:6001, ftdi_sio)");
  QCOMPARE(after, byId + ", present");
  QCOMPARE(theApp.m_portSetting.m_nPort, confirm ? 3 : 2);
  QCOMPARE(theApp.m_services.portAssignments.Assigned("COM4"),
           confirm ? std::optional(byId.toStdString()) : std::nullopt);
  QCOMPARE(m.sim.frames(), QStringList());  // choosing sends nothing

  // The next transfer goes to COM4, which now stands for the adapter: the same controller.
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  MessageBoxRecorder boxes;
  QVERIFY(m.read());
  if (confirm) {
    QCOMPARE(boxes.texts(), QStringList());
    QCOMPARE(m.sim.waitForFrames(15), ReadTransferFrames());
  } else {
    QCOMPARE(m.sim.waitForFrames(15), ReadTransferFrames());  // COM3 still, as before
  }
}

void PortChoiceTest::comSetupWithNoAdapter() {
  MainDialog m;
  QTemporaryDir root;
  FakeSystem system(root.path().toStdString());
  theApp.m_services.systemRoots = system.Roots();
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  QString shown, found;
  bool assignEnabled = true, defaultEnabled = false;
  WhenReady(SetupActive, [&] {
    CComSetupDialog* setup = ActiveModal<CComSetupDialog>();
    shown = W(setup)->findChild<QLineEdit*>("IDC_PORT_DEVICE")->text();
    found = W(setup)->findChild<QComboBox*>("IDC_FOUND_DEVICES")->currentText();
    assignEnabled = W(setup)->findChild<QPushButton*>("IDC_ASSIGN")->isEnabled();
    defaultEnabled = W(setup)->findChild<QPushButton*>("IDC_DEFAULT")->isEnabled();
    // Back to the default for COM3, which the profile points at the simulator.
    auto* device = W(setup)->findChild<QLineEdit*>("IDC_PORT_DEVICE");
    W(setup)->findChild<QPushButton*>("IDC_DEFAULT")->click();
    shown += " | " + device->text();
    QTest::keyClick(W(setup), Qt::Key_Return);
  });
  QVERIFY(m.pressMnemonic(Qt::Key_S, "IDC_COM_SETUP"));
  QCOMPARE(shown, m.sim.device() + ", present | /dev/ttyS2 (the default), " +
                      (QFileInfo::exists("/dev/ttyS2") ? "present" : "not present"));
  QCOMPARE(found, QStringLiteral("No serial devices found: is the adapter plugged in?"));
  QVERIFY(!assignEnabled);
  QVERIFY(defaultEnabled);
  QCOMPARE(theApp.m_services.portAssignments.Assigned("COM3"), std::optional<std::string>(""));
}

// Adapters plugged in and pulled while the dialog is open: the list follows, the device the
// user chose stays chosen while it is there, and the COM name that stands for a pulled one
// says that it is not present.
void PortChoiceTest::comSetupFollowsAdaptersPluggedAndPulled() {
  MainDialog m;
  QTemporaryDir root;
  FakeSystem system(root.path().toStdString());
  system.UsbSerial("ttyUSB0", "ftdi_sio", kFtdiA, kFtdiAId);
  system.UsbSerial("ttyUSB1", "ftdi_sio", kFtdiB, kFtdiBId);
  theApp.m_services.systemRoots = system.Roots();
  const FakeSystem::Usb uno{"1-3",         "2341",    "0043", "Arduino (www.arduino.cc)",
                            "Arduino Uno", "75735353"};
  const char* const unoId = "usb-Arduino__www.arduino.cc__0043_75735353-if00";
  QVERIFY(QTest::qWaitForWindowActive(m.window()));

  auto items = [](QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->itemText(i).section(": ", 1);
    return out;
  };
  const QString a = "FTDI FT232R USB UART, serial A10K5B3C (0403:6001, ftdi_sio)";
  const QString b = "FTDI FT232R USB UART, serial A10K9Z7Q (0403:6001, ftdi_sio)";
  const QString unoText =
      "Arduino (www.arduino.cc) Arduino Uno, serial 75735353 (2341:0043, cdc_acm)";
  const QString byIdB = root.filePath(QString("dev/serial/by-id/") + kFtdiBId);
  bool handled = false;
  WhenReady(SetupActive, [&] {
    CComSetupDialog* setup = ActiveModal<CComSetupDialog>();
    // Closed however the checks end, so that a failed one is reported instead of waited on.
    const std::unique_ptr<QDialog, void (*)(QDialog*)> closer(W(setup),
                                                              [](QDialog* d) { d->reject(); });
    auto* found = W(setup)->findChild<QComboBox*>("IDC_FOUND_DEVICES");
    auto* shown = W(setup)->findChild<QLineEdit*>("IDC_PORT_DEVICE");
    auto* assign = W(setup)->findChild<QPushButton*>("IDC_ASSIGN");
    QCOMPARE(items(found), QStringList({a, b}));
    ChoosePort(setup, 4);
    found->setCurrentIndex(1);
    assign->click();
    QCOMPARE(shown->text(), byIdB + ", present");

    // A third adapter, listed first by its name: the choice stays with B.
    system.Acm("ttyACM0", uno, unoId);
    QTRY_COMPARE_WITH_TIMEOUT(items(found), QStringList({unoText, a, b}), 10000);
    QCOMPARE(found->currentText().section(": ", 1), b);

    // B pulled: gone from the list, and COM4, which stands for it, says so.
    system.Unplug("ttyUSB1", kFtdiBId);
    QTRY_COMPARE_WITH_TIMEOUT(items(found), QStringList({unoText, a}), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(shown->text(), byIdB + ", not present", 10000);
    QCOMPARE(found->currentIndex(), 0);

    // Every adapter pulled, and one plugged in again.
    system.Unplug("ttyACM0", unoId);
    system.Unplug("ttyUSB0", kFtdiAId);
    QTRY_COMPARE_WITH_TIMEOUT(found->currentText(),
                              QStringLiteral("No serial devices found: is the adapter plugged in?"),
                              10000);
    QVERIFY(!assign->isEnabled());
    QVERIFY(!found->isEnabled());
    system.UsbSerial("ttyUSB0", "ftdi_sio", kFtdiB, kFtdiBId);
    QTRY_COMPARE_WITH_TIMEOUT(items(found), QStringList({b}), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(shown->text(), byIdB + ", present", 10000);
    QVERIFY(assign->isEnabled());
    handled = true;
  });
  QVERIFY(m.pressMnemonic(Qt::Key_S, "IDC_COM_SETUP"));
  QVERIFY(handled);
}

// The whole program: the assignment is written to [Ports] at shutdown with the port index,
// and every other byte of the profile stays as it was.
void PortChoiceTest::assignmentReachesTheProfileAtShutdown() {
  AppFixture app(AppFixture::DefaultExePath(), 1);
  const QString original =
      "; my settings\r\n[Com]\r\nComNum=2\r\n\r\n[Ports]\r\nCOM1=/dev/ttyS0  ; built in\r\n"
      "COM4=/dev/ttyUSB3\r\n[Other]\r\nKey=Value\r\n";
  app.writeProfile(original);
  QTemporaryDir root;
  FakeSystem system(root.path().toStdString());
  system.UsbSerial("ttyUSB0", "ftdi_sio", kFtdiA, kFtdiAId);
  theApp.m_services.systemRoots = system.Roots();
  const QString byId = root.filePath(QString("dev/serial/by-id/") + kFtdiAId);

  bool done = false;
  const QStringList boxes = RunTheProgram(
      [](CComSetupDialog* setup) {
        ChoosePort(setup, 4);
        W(setup)->findChild<QPushButton*>("IDC_ASSIGN")->click();
      },
      &done);
  QVERIFY(done);
  QCOMPARE(boxes, QStringList());
  QString expected = original;
  expected.replace("ComNum=2", "ComNum=3").replace("COM4=/dev/ttyUSB3", "COM4=" + byId);
  QCOMPARE(app.profileText(), expected);
}

void PortChoiceTest::failedSaveAtShutdownSaidOnce_data() {
  QTest::addColumn<QString>("inTheWay");  // "directory": the profile is one; "file": its folder is
  QTest::addColumn<int>("port");          // chosen in Communication Setup, 1 to 4
  QTest::addColumn<bool>("assign");       // the adapter assigned to that port too
  QTest::addColumn<QString>("lost");      // what the message says is not kept; empty: no message
  QTest::newRow("port chosen, the profile a directory")
      << "directory" << 1 << false << "COM1 as the port chosen";
  QTest::newRow("device assigned, the folder a file")
      << "file" << 3 << true << "$ADAPTER as the device of COM3";
  QTest::newRow("both, the folder a file")
      << "file" << 4 << true << "COM4 as the port chosen, $ADAPTER as the device of COM4";
  // Nothing chosen, nothing lost: a profile that cannot be written is no news at every end.
  QTest::newRow("nothing chosen, the profile a directory") << "directory" << 3 << false << "";
}

// The port and devices chosen in Communication Setup are lost when the profile cannot be
// written at shutdown; the program says so once the main dialog has gone, naming the file
// and the reason, and nothing is written anywhere else.
void PortChoiceTest::failedSaveAtShutdownSaidOnce() {
  QFETCH(QString, inTheWay);
  QFETCH(int, port);
  QFETCH(bool, assign);
  QFETCH(QString, lost);
  AppFixture app;  // port index 2, COM3
  QTemporaryDir root;
  FakeSystem system(root.path().toStdString());
  system.UsbSerial("ttyUSB0", "ftdi_sio", kFtdiA, kFtdiAId);
  theApp.m_services.systemRoots = system.Roots();
  lost.replace("$ADAPTER", root.filePath(QString("dev/serial/by-id/") + kFtdiAId));
  QString reason;
  if (inTheWay == "directory") {
    QVERIFY(QDir().mkpath(app.profilePath()));
    reason = "it is a directory";
  } else {
    const QString blocker = QFileInfo(app.profilePath()).absolutePath() + "/blocker";
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    theApp.m_strProfilePath = (blocker + "/ZalConfig.INI").toStdString();
    reason = "Not a directory";
  }

  bool done = false;
  const QStringList boxes = RunTheProgram(
      [&](CComSetupDialog* setup) {
        ChoosePort(setup, port);
        if (assign) W(setup)->findChild<QPushButton*>("IDC_ASSIGN")->click();
      },
      &done);
  QVERIFY(done);
  if (lost.isEmpty()) {
    QCOMPARE(boxes, QStringList());
  } else {
    QCOMPARE(boxes, QStringList{
                        "The settings could not be saved in " + app.profilePath() + ": " + reason +
                        ".\n"
                        "Not kept: " +
                        lost +
                        ".\n"
                        "The next start uses what that file holds. Make the file and its folder "
                        "writable; then choose them again in COM Setup..., and they are saved when "
                        "the program ends."});
  }
  QCOMPARE(theApp.m_portSetting.m_nPort, port - 1);
  if (inTheWay == "directory") QVERIFY(QFileInfo(app.profilePath()).isDir());
}

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (qEnvironmentVariableIsSet(kAsUser)) return ReadAsUser();
  PortChoiceTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "port_choice_test.moc"
