/*
 * Helpers for GUI tests of the configuration program. Every message box goes through a hook: by
 * default each box is counted as unexpected, and while a MessageBoxRecorder lives each box is
 * recorded instead, and its owner window is checked against the windows on screen. AppFixture
 * points the XDG config and state directories at a scratch directory and shortens the link
 * timeouts. SimDevice starts a simulator process and writes its device into the profile's [Ports]
 * section. MainDialog builds its SimDevice from its AppFixture and opens the main dialog.
 * CheckNothingLeftOver empties the two shared lists of unexpected and wrongly owned boxes and
 * fails if either held anything.
 */
#include "gui_support.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QDialog>
#include <QTimer>

#include "app/config_app.h"
#include "framework/help.h"
#include "framework/qt/message_box_hook.h"
#include "framework/window_registry.h"
#include "link/transact.h"
#include "support/session_frames.h"

namespace zal::test {

namespace {
// An upper bound for one button's handler, a whole transfer included.
constexpr int kHandlerWait = 60000;

// This is the hook used when no recorder is active. The text is kept so that CheckNothingLeftOver
// fails, and IDOK is returned so the code under test goes on instead of stopping at a modal box.
int AnswerUnexpected(QMessageBox& box) {
  UnexpectedBoxes() << box.text();
  qWarning("unexpected message box: %s", qPrintable(box.text()));
  return IDOK;
}
// The offscreen platform says so for every window it cannot raise or size-hint.
QtMessageHandler g_previousHandler = nullptr;
// Drops only the offscreen plugin warnings that begin with this text; every other message goes to
// the handler that was installed before.
void QuietPlatformHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
  if (type == QtWarningMsg && msg.startsWith(QLatin1String("This plugin does not support"))) return;
  if (g_previousHandler) g_previousHandler(type, context, msg);
}
}  // namespace

// A function-local static, so every hook and check in the test process shares one list, created on
// first use.
QStringList& UnexpectedBoxes() {
  static QStringList boxes;
  return boxes;
}

QStringList& WronglyOwnedBoxes() {
  static QStringList boxes;
  return boxes;
}

namespace {
// The window that must own a box shown now, told from the windows on screen: the progress
// window while a transfer runs, else the innermost modal dialog (Communication Setup, the
// About box, the main dialog run modally), else the main window; none once it has gone.
QString OwnerByRule() {
  // The transfer window is checked first, so it is the required owner even when a modal dialog is
  // also on screen.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("IDD_TRANSFER") && w->isVisible()) return w->objectName();
  if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
    return modal->objectName();
  QWidget* main = QtWidget(AfxGetMainWnd());
  return main && main->isVisible() ? main->objectName() : QString();
}
}  // namespace

// Every box is answered with IDOK, whatever its buttons, and is never left waiting on screen. The
// callback runs inside the hook, after the box has been recorded and before the answer is
// returned, so a test can look at the windows at that moment.
MessageBoxRecorder::MessageBoxRecorder(std::function<void(const ShownBox&)> whileShown)
    : m_whileShown(std::move(whileShown)) {
  SetMessageBoxHook([this](QMessageBox& box) {
    ShownBox shown{box.text(), box.windowTitle(), box.icon(), box.standardButtons(),
                   box.parentWidget() ? box.parentWidget()->objectName() : QString()};
    // Only the first line of the box text goes into the report, which keeps the entry in the
    // wrongly owned list short.
    if (const QString owner = OwnerByRule(); shown.owner != owner)
      WronglyOwnedBoxes() << QStringLiteral("\"%1\" owned by \"%2\", not by \"%3\"")
                                 .arg(shown.text.section(u'\n', 0, 0), shown.owner, owner);
    m_boxes.push_back(shown);
    if (m_whileShown) m_whileShown(shown);
    return IDOK;
  });
}

// Puts back AnswerUnexpected, not whatever hook was set before the recorder, so a box after this
// point counts as unexpected.
MessageBoxRecorder::~MessageBoxRecorder() { SetMessageBoxHook(AnswerUnexpected); }

QStringList MessageBoxRecorder::texts() const {
  QStringList list;
  for (const ShownBox& b : m_boxes) list << b.text;
  return list;
}

// The earlier XDG values are saved here and put back by the destructor.
AppFixture::AppFixture(const QString& exePath, int port)
    : m_oldXdg(qgetenv("XDG_CONFIG_HOME")), m_oldState(qgetenv("XDG_STATE_HOME")) {
  qputenv("XDG_CONFIG_HOME", m_xdg.path().toLocal8Bit());
  // The backups the program keeps before a write land here, not in the user's own.
  qputenv("XDG_STATE_HOME", (m_xdg.path() + "/state").toLocal8Bit());
  theApp.SetExecutable(exePath.toStdString());
  theApp.m_portSetting.m_nPort = port;
  // Exchanges that get no answer end in half a second rather than the device link's
  // seconds; a peer that answers at all is still well within that on a loaded machine.
  PortTimeouts& t = theApp.m_services.link.timeouts;
  t.readInterval = std::chrono::milliseconds(500);
  t.readConstant = std::chrono::milliseconds(500);
  t.readPerByte = std::chrono::milliseconds(10);
  // As the program's start-up does: tests that open dialogs without it talk to zalsim too.
  theApp.InstallCoreServices();
  SetMessageBoxHook(AnswerUnexpected);
  // The static runs once per process. The handler is therefore installed only once however many
  // fixtures are made, and g_previousHandler never ends up pointing at QuietPlatformHandler
  // itself.
  static const bool quiet = [] {
    g_previousHandler = qInstallMessageHandler(QuietPlatformHandler);
    return true;
  }();
  Q_UNUSED(quiet);
}

AppFixture::~AppFixture() {
  qputenv("XDG_CONFIG_HOME", m_oldXdg);
  qputenv("XDG_STATE_HOME", m_oldState);
}

QString AppFixture::stateHome() const { return m_xdg.path() + "/state"; }

QString AppFixture::DefaultExePath() { return QStringLiteral(ZAL_BIN_DIR "/ZalConfig"); }

QString AppFixture::profilePath() const { return QString::fromStdString(theApp.m_strProfilePath); }

// Replaces the whole profile with a single [Ports] section. std::map writes the names in sorted
// order.
void AppFixture::writePorts(const std::map<QString, QString>& ports) const {
  QString text = QStringLiteral("[Ports]\n");
  for (const auto& [name, device] : ports) text += name + "=" + device + "\n";
  writeProfile(text);
}

// Truncates any earlier profile, and stops the test run with qFatal if the file cannot be opened.
void AppFixture::writeProfile(const QString& text) const {
  QFile file(profilePath());
  QDir().mkpath(QFileInfo(file).absolutePath());
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write the profile");
  file.write(text.toUtf8());
}

// Returns an empty string when the profile does not exist yet.
QString AppFixture::profileText() const {
  QFile file(profilePath());
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

SimDevice::SimDevice(const AppFixture& app, const QString& portName, std::vector<std::string> args,
                     const std::map<std::string, std::string>& state)
    : m_sim(std::make_unique<SimProcess>(std::move(args))) {
  // The state is written before start, so the simulator begins from it.
  if (!state.empty()) m_sim->writeState(state);
  m_device = QString::fromStdString(m_sim->start());
  // Keep whatever the profile holds already, and point the port at the simulator.
  QString text = app.profileText();
  // Adds a [Ports] header when none exists. The port line is then put right after each header,
  // ahead of any earlier entries in that section.
  if (!text.contains(QLatin1String("[Ports]"))) text += QStringLiteral("\n[Ports]\n");
  text.replace(QLatin1String("[Ports]\n"),
               QStringLiteral("[Ports]\n%1=%2\n").arg(portName, m_device));
  app.writeProfile(text);
}

QStringList SimDevice::frames() const {
  QStringList list;
  for (const std::string& line : m_sim->logLines()) list << QString::fromStdString(line);
  return list;
}

QStringList SimDevice::waitForFrames(int count) const {
  QStringList list;
  for (const std::string& line : m_sim->waitForLogLines(std::size_t(count)))
    list << QString::fromStdString(line);
  return list;
}

// The three lists pair up by index. For example, id 1002 is SHUTDOWN_DELAY, and its field starts
// with the text "120".
const QList<int> kRowIds = {1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012};
const QStringList kRowNames = {"SHUTDOWN_DELAY", "TURN_ON_SETTLE", "TURN_OFF_SETTLE",
                               "SHORT_PRESS",    "LONG_PRESS",     "LOW_BATT_SETTLE",
                               "LOW_BATT_LEVEL", "BEEP_TIME",      "ON_TIME_LIMIT",
                               "MIN_OFF_TIME",   "BOOT_TIME"};
const QStringList kDefaultTexts = {"120", "1000", "10000", "1000", "4000", "10",
                                   "7",   "10",   "15",    "5",    "240"};

MainDialog::MainDialog(std::vector<std::string> simArgs,
                       const std::map<std::string, std::string>& state)
    : sim(app, "COM3", std::move(simArgs), state) {
  // The dialog is registered as the main window before Create, so any box shown while it is being
  // created finds its owner through OwnerByRule.
  AfxSetMainWnd(&dlg);
  dlg.Create(CConfigDialog::IDD);
  window()->show();
}

MainDialog::~MainDialog() {
  QuitHelp();
  AfxSetMainWnd(nullptr);
}

QLineEdit* MainDialog::field(int id) {
  return qobject_cast<QLineEdit*>(QtWidget(dlg.GetDlgItem(id)));
}

QPushButton* MainDialog::button(const QString& name) {
  return window()->findChild<QPushButton*>(name);
}

QStringList MainDialog::fieldTexts() {
  QStringList texts;
  for (int id : kRowIds) texts << field(id)->text();
  return texts;
}

// The click is connected before the key is sent, so a handler that finishes at once is not missed.
// The handler may run for up to kHandlerWait. Disconnecting afterwards stops the lambda from
// touching the local flag once this function has returned. Returns false on timeout.
bool MainDialog::pressMnemonic(Qt::Key key, const QString& buttonName) {
  bool done = false;
  const auto c = QObject::connect(button(buttonName), &QPushButton::clicked, [&] { done = true; });
  QTest::keyClick(window(), key, Qt::AltModifier);
  const bool ok = QTest::qWaitFor([&] { return done; }, kHandlerWait);
  QObject::disconnect(c);
  return ok;
}

bool NoTransferWindowLeft() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("IDD_TRANSFER")) return false;
  return true;
}

void CheckNothingLeftOver() {
  // Both lists are copied and cleared before the checks, because a failed QVERIFY2 returns at
  // once, and one test's leftovers would otherwise fail the next test.
  const QStringList unexpected = UnexpectedBoxes();
  UnexpectedBoxes().clear();
  const QStringList wronglyOwned = WronglyOwnedBoxes();
  WronglyOwnedBoxes().clear();
  QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(" | ")));
  QVERIFY2(wronglyOwned.isEmpty(), qPrintable(wronglyOwned.join(" | ")));
  // QTRY_VERIFY keeps polling, for up to its default five seconds, until the transfer window has
  // gone.
  QTRY_VERIFY(NoTransferWindowLeft());
}

// Polls every 10 ms from the event loop, so the action can run while a modal dialog's own loop
// blocks the test. The wait is counted in 10 ms ticks, not in measured time. The timer and the
// counter live on the heap because the lambda outlives this call, and both are freed on either
// outcome.
void WhenReady(std::function<bool()> ready, std::function<void()> action, int timeoutMs) {
  auto* timer = new QTimer;
  auto* waited = new int(0);
  QObject::connect(timer, &QTimer::timeout, [=] {
    *waited += 10;
    if (ready()) {
      timer->stop();
      timer->deleteLater();
      delete waited;
      action();
    } else if (*waited > timeoutMs) {
      timer->stop();
      timer->deleteLater();
      delete waited;
      // Unwind every dialog still open, so that the test fails where it waited instead of
      // hanging in a modal loop nobody will close.
      qWarning("WhenReady: gave up waiting; closing the open dialogs");
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
          dialog->reject();
    }
  });
  timer->start(10);
}

// Writes a PNG named after name into the artifact directory, creating it first, and returns the
// path.
QString SaveScreenshot(QWidget* widget, const QString& name) {
  QDir().mkpath(QStringLiteral(ZAL_GUI_ARTIFACT_DIR));
  const QString path = QStringLiteral(ZAL_GUI_ARTIFACT_DIR "/%1.png").arg(name);
  widget->grab().save(path);
  return path;
}

// Focus and select-all make the typed text replace what the field holds. For empty text a Delete
// key clears the selection, because keyClicks would type nothing.
void TypeInto(QLineEdit* edit, const QString& text) {
  edit->setFocus(Qt::TabFocusReason);
  edit->selectAll();
  if (text.isEmpty())
    QTest::keyClick(edit, Qt::Key_Delete);
  else
    QTest::keyClicks(edit, text);
}

// These turn the shared session frames into QString for comparison with the simulator's log lines.
QString BeginFrame() { return QString::fromStdString(kBeginFrame); }
QString FirmwareQueryFrame() { return QString::fromStdString(kFirmwareQueryFrame); }
QString EndFrame() { return QString::fromStdString(kEndFrame); }

QStringList ReadTransferFrames() {
  QStringList frames;
  for (const std::string& f : kReadSession) frames << QString::fromStdString(f);
  return frames;
}

}  // namespace zal::test
