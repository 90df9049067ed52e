// The main dialog's configuration files and backups, against zalsim on a pseudo-terminal:
// "Save to File...", "Open File..." and "Open Backup..." of its menu, with the file dialog
// answered through the framework's hook, and the backup the program keeps before a write,
// put back by zalctl.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "app/config_app.h"
#include "config/backups/backup_store.h"
#include "config/backups/device_identity.h"
#include "dialogs/resource.h"
#include "framework/file_dialog.h"
#include "gui_support.h"

using namespace zal;
using namespace zal::test;

namespace {

constexpr const char* kSavedAt = "2026-12-17T14:50:03.123456Z";

// Answers the file dialogs with the paths given, in turn, and keeps what each asked.
class FileDialogAnswers {
 public:
  // Each request is recorded before it is answered, so requests() also counts dialogs that got no
  // path. Paths are handed out front first, and once the list is empty the hook answers
  // std::nullopt. A FileDialogAnswers built with an empty list therefore still shows whether any
  // dialog was asked at all.
  explicit FileDialogAnswers(QStringList paths) : m_paths(std::move(paths)) {
    SetFileDialogHook([this](const FileDialogRequest& r) -> std::optional<std::string> {
      m_requests.push_back(r);
      if (m_paths.isEmpty()) return std::nullopt;
      return m_paths.takeFirst().toStdString();
    });
  }
  // Swaps in an empty hook when the object goes, because the installed lambda captures this. Each
  // FileDialogAnswers must outlive every dialog it is meant to answer.
  ~FileDialogAnswers() { SetFileDialogHook({}); }
  const std::vector<FileDialogRequest>& requests() const { return m_requests; }

 private:
  QStringList m_paths;
  // One entry per dialog, in the order they were asked, whether or not a path was left to give.
  std::vector<FileDialogRequest> m_requests;
};

// A file that cannot be opened reads as an empty array. It then fails a byte comparison with
// expected text instead of stopping the test here.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failing QVERIFY returns only from this helper. The failure is recorded, but the calling test
// goes on with the file unwritten.
void WriteFile(const QString& path, const QByteArray& text) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

// zalctl from the build, run to its end; its standard output, or a failure with what it said.
struct CtlResult {
  // Stays -1 when zalctl does not finish within the sixty seconds, so a caller's status == 0 check
  // fails in that case too.
  int status = -1;
  QString out;
  QString err;
};
// ZAL_BIN_DIR is pasted onto "/zalctl" by string-literal concatenation. If the process never
// starts, waitForFinished returns false and the result keeps its defaults.
CtlResult RunZalctl(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(ZAL_BIN_DIR "/zalctl"), args);
  CtlResult r;
  if (!p.waitForFinished(60000)) return r;
  r.status = p.exitCode();
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

// The write frames a log holds: the second byte of a write's code is 01.
QStringList WriteFrames(const QStringList& frames) {
  // Frames are spaced hex, so characters 3 and 4 are the second byte. For "04 01 02 F4 01 FC",
  // mid(3, 2) is "01" and the frame is kept.
  QStringList writes;
  for (const QString& f : frames)
    if (f.mid(3, 2) == QLatin1String("01")) writes << f;
  return writes;
}

// The backups of the device in a folder of the store, by name (which is their time).
QStringList BackupFiles(const MainDialog& m) {
  // The store sits under the application's state home, and its per-port folder is chosen by
  // BackupStore from the port name and the simulator's device.
  const std::string store = (m.app.stateHome() + "/zalconfig/backups").toStdString();
  const std::string folder =
      BackupStore(store).PortFolder(DeviceIdentity("COM3", m.sim.device().toStdString()));
  // QDir::Name sorts by name, and the names are their times, so front() is the oldest backup. The
  // openBackup test relies on this.
  QStringList files =
      QDir(QString::fromStdString(folder)).entryList({"*.ini"}, QDir::Files, QDir::Name);
  // Turns bare names into full paths, so callers can read the files directly.
  for (QString& f : files) f = QString::fromStdString(folder) + "/" + f;
  return files;
}

// The state the simulator starts with in the tests that pass it, in device units. BeepTime 20000
// shows in its field as "20", and ShutdownDelay 90000 as "90".
const std::map<std::string, std::string> kDeviceState = {
    {"ShutdownDelay", "90000"}, {"TurnOnSettle", "1500"},
    {"TurnOffSettle", "12000"}, {"ShortPress", "800"},
    {"LongPress", "5000"},      {"LowBattSettle", "15000"},
    {"LowBattLevel", "115"},    {"Aux", "3"},
    {"BeepTime", "20000"},      {"OnTimeLimit", "1800000"},
    {"MinOffTime", "7000"},     {"BootTime", "180000"}};

}  // namespace

class ConfigFilesTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt runs this after every test function and after each data row.
  void cleanup() { CheckNothingLeftOver(); }

  void saveWritesTheValuesInDeviceUnitsWithComments();
  void refusedFieldSavesNothing();
  void folderThatCannotBeWrittenLosesNothing();
  void openChangesOnlyTheNamedFields();
  void openOfARefusedFileChangesNoField_data();
  void openOfARefusedFileChangesNoField();
  void openTellsOfAnotherFirmwareRevision_data();
  void openTellsOfAnotherFirmwareRevision();
  void savedFileWritesOnlyWhatDiffersThroughZalctl();
  void writeKeepsABackupThatZalctlPutsBack();
  void writeWithoutKnownValuesKeepsNoBackup_data();
  void writeWithoutKnownValuesKeepsNoBackup();
  void backupThatCannotBeKeptDoesNotStopTheWrite();
  void openBackupStartsInThePortsBackupsAndLoadsOne();
};

void ConfigFilesTest::saveWritesTheValuesInDeviceUnitsWithComments() {
  // Firmware 9 is the source of both the "; Firmware: 9" comment and the FirmwareRev=9 key in the
  // saved text.
  MainDialog m({"--firmware", "9"});
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  // The clock is replaced before any save, so the "; Saved:" line can be compared exactly.
  m.dlg.m_timeNow = [] { return std::string(kSavedAt); };
  QTemporaryDir dir;
  const QString first = dir.filePath("first.ini");
  const QString second = dir.filePath("sub/second");  // no extension: ".ini" is added
  QVERIFY(QDir(dir.path()).mkpath("sub"));
  FileDialogAnswers answers({first, second});
  MessageBoxRecorder boxes;

  // Fields left untyped keep what the read filled in; they appear below as the simulator's own
  // values.
  QVERIFY(m.read());
  TypeInto(m.field(IDC_SHUTDOWN_DELAY), "60");
  TypeInto(m.field(IDC_LOW_BATT_LEVEL), "11.5");
  // Values are saved in device units: the typed "60" becomes ShutdownDelay=60000 and "11.5"
  // becomes LowBattLevel=115.
  m.dlg.OnSysCommand(IDM_SAVE_TO_FILE, 0);
  QCOMPARE(ReadAll(first), QByteArray("; ZAL configuration saved by ZalConfig\n"
                                      "; Saved: 2026-12-17T14:50:03.123456Z\n"
                                      "; Firmware: 9\n"
                                      "[ZAL]\n"
                                      "FirmwareRev=9\n"
                                      "ShutdownDelay=60000\n"
                                      "TurnOnSettle=1000\n"
                                      "TurnOffSettle=10000\n"
                                      "ShortPress=1000\n"
                                      "LongPress=4000\n"
                                      "LowBattSettle=10000\n"
                                      "LowBattLevel=115\n"
                                      "Aux=1\n"
                                      "BeepTime=10000\n"
                                      "OnTimeLimit=900000\n"
                                      "MinOffTime=5000\n"
                                      "BootTime=240000\n"));

  // The second save starts where the first one went.
  m.dlg.OnSysCommand(IDM_SAVE_TO_FILE, 0);
  // The second answer had no extension, and the file appears with ".ini" added.
  QVERIFY(QFile::exists(second + ".ini"));
  QCOMPARE(answers.requests().size(), std::size_t(2));
  const FileDialogRequest& r = answers.requests()[0];
  QVERIFY(!r.open);
  QCOMPARE(QString::fromStdString(r.filterName), QStringLiteral("ZAL configuration (*.ini)"));
  // The first dialog opens in the user's documents folder.
  QCOMPARE(QString::fromStdString(r.initialDir),
           QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  // The second dialog opens in the folder of the first file, not in the "sub" folder where the
  // second one was written.
  QCOMPARE(QString::fromStdString(answers.requests()[1].initialDir), dir.path());
  QVERIFY(boxes.boxes().empty());
  // Nothing went to the device beyond the read.
  QCOMPARE(m.sim.frames(), ReadTransferFrames());
}

void ConfigFilesTest::refusedFieldSavesNothing() {
  MainDialog m;
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  QTemporaryDir dir;
  const QString path = dir.filePath("kept.ini");
  WriteFile(path, "[ZAL]\nBeepTime=5000\n");
  FileDialogAnswers answers({path});
  MessageBoxRecorder boxes;

  TypeInto(m.field(IDC_BEEP_TIME), "5");
  // Validation runs before the file dialog, so the refused field stops the save before any path is
  // asked for.
  TypeInto(m.field(IDC_SHUTDOWN_DELAY), "5");  // below the 10 s that Write takes
  m.dlg.OnSysCommand(IDM_SAVE_TO_FILE, 0);
  QCOMPARE(boxes.texts(), QStringList{"Please enter an integer between 10 and 6000."});
  // QTRY_COMPARE polls, because focus may return to the refused field only after the message box
  // has closed.
  QTRY_COMPARE(QApplication::focusWidget(), m.field(IDC_SHUTDOWN_DELAY));
  QVERIFY(answers.requests().empty());
  // The file that was already there is left exactly as it was.
  QCOMPARE(ReadAll(path), QByteArray("[ZAL]\nBeepTime=5000\n"));
}

void ConfigFilesTest::folderThatCannotBeWrittenLosesNothing() {
  MainDialog m;
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  QTemporaryDir dir;
  // A file where the folder would be: no folder is made there, not even by root.
  const QString blocker = dir.filePath("blocker");
  WriteFile(blocker, "not a folder\n");
  const QString path = blocker + "/zal.ini";
  FileDialogAnswers answers({path});
  MessageBoxRecorder boxes;

  TypeInto(m.field(IDC_BEEP_TIME), "30");
  m.dlg.OnSysCommand(IDM_SAVE_TO_FILE, 0);
  // Only the start of the text is compared; the reason after the colon comes from the file system.
  QCOMPARE(boxes.boxes().size(), std::size_t(1));
  const ShownBox& box = boxes.boxes().front();
  QVERIFY2(box.text.startsWith("The configuration could not be saved to " + path + ": "),
           qPrintable(box.text));
  QCOMPARE(box.caption, QStringLiteral("ZalConfig"));
  QCOMPARE(box.icon, QMessageBox::Warning);
  QCOMPARE(ReadAll(blocker), QByteArray("not a folder\n"));
  // The typed value survives the failed save.
  QCOMPARE(m.field(IDC_BEEP_TIME)->text(), QStringLiteral("30"));
  // Nothing besides the blocker is left in the folder, not even a partly written file.
  QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
           QStringList{"blocker"});
}

void ConfigFilesTest::openChangesOnlyTheNamedFields() {
  // The simulator starts with kDeviceState, so the fields the file does not name show those values
  // after the read.
  MainDialog m({}, kDeviceState);
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  QTemporaryDir dir;
  const QString path = dir.filePath("partial.ini");
  // The file names BeepTime, LowBattLevel and Aux. Aux has no field among those compared below,
  // but it is still carried into the next write.
  WriteFile(path, "; two values and Aux\n[ZAL]\nBeepTime=30000\nLowBattLevel=120\nAux=5\n");
  FileDialogAnswers answers({path});
  MessageBoxRecorder boxes;

  QVERIFY(m.read());
  TypeInto(m.field(IDC_BOOT_TIME), "abc");  // typed, not yet validated: kept as typed
  m.dlg.OnSysCommand(IDM_OPEN_FILE, 0);
  QVERIFY(answers.requests().front().open);
  // Only two fields change: BeepTime=30000 shows as "30" and LowBattLevel=120 as "12". The
  // unvalidated "abc" stays as typed.
  QCOMPARE(m.fieldTexts(),
           (QStringList{"90", "1500", "12000", "800", "5000", "15", "12", "30", "30", "7", "abc"}));
  QVERIFY(boxes.boxes().empty());
  QCOMPARE(m.sim.frames(), ReadTransferFrames());  // nothing sent

  // The next Write sends the file's values, Aux included, and the others as they stand.
  TypeInto(m.field(IDC_BOOT_TIME), "180");
  QVERIFY(m.write());
  // QTRY_COMPARE waits until the write has reached the simulator; the typed "180" arrives as
  // 180000.
  QTRY_COMPARE(m.sim.sim().state().at("BootTime"), std::string("180000"));
  const auto state = m.sim.sim().state();
  QCOMPARE(state.at("Aux"), std::string("5"));
  QCOMPARE(state.at("BeepTime"), std::string("30000"));
  QCOMPARE(state.at("LowBattLevel"), std::string("120"));
  // ShutdownDelay was neither in the file nor typed, so it goes back as the device held it.
  QCOMPARE(state.at("ShutdownDelay"), std::string("90000"));
}

void ConfigFilesTest::openOfARefusedFileChangesNoField_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("says");
  // Each row pairs a file with the "line N: " that must follow the path in the message.
  QTest::newRow("unknown key") << QByteArray("[ZAL]\nBeepTime=30000\nBeepTme=1\n") << "line 3: ";
  QTest::newRow("beyond width") << QByteArray("[ZAL]\r\nBeepTime=30000\r\nAux=256\r\n")
                                << "line 3: ";
  QTest::newRow("another section") << QByteArray("[ZAL]\nBeepTime=30000\n[Com]\n") << "line 3: ";
  QTest::newRow("negative") << QByteArray("[ZAL]\nShutdownDelay=-1\n") << "line 2: ";
}

void ConfigFilesTest::openOfARefusedFileChangesNoField() {
  QFETCH(QByteArray, text);
  QFETCH(QString, says);
  MainDialog m({}, kDeviceState);
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  QTemporaryDir dir;
  const QString path = dir.filePath("bad.ini");
  WriteFile(path, text);
  FileDialogAnswers answers({path});
  MessageBoxRecorder boxes;
  QVERIFY(m.read());
  const QStringList before = m.fieldTexts();

  m.dlg.OnSysCommand(IDM_OPEN_FILE, 0);
  QCOMPARE(boxes.boxes().size(), std::size_t(1));
  // The message starts with the file's path, then a comma, then the line it names.
  QVERIFY2(boxes.boxes().front().text.startsWith(path + ", " + says),
           qPrintable(boxes.boxes().front().text));
  QCOMPARE(boxes.boxes().front().caption, QStringLiteral("ZalConfig"));
  // Even BeepTime=30000, which comes before the bad line, is not loaded: the file is refused as a
  // whole.
  QCOMPARE(m.fieldTexts(), before);
  // Aux too stayed as read: the next write sends it back as the device holds it.
  QVERIFY(m.write());
  // Waiting for the log to reach thirty frames ensures the write has finished before the state is
  // checked.
  QTRY_COMPARE(m.sim.frames().size(), 30);
  QCOMPARE(m.sim.sim().state().at("Aux"), std::string("3"));
}

void ConfigFilesTest::openTellsOfAnotherFirmwareRevision_data() {
  QTest::addColumn<bool>("readFirst");
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<bool>("told");
  // Only this row tells: a read has happened, the file records a revision, and that revision
  // differs from the one read.
  QTest::newRow("another revision")
      << true << QByteArray("[ZAL]\nFirmwareRev=7\nBeepTime=30000\n") << true;
  QTest::newRow("the same revision")
      << true << QByteArray("[ZAL]\nFirmwareRev=9\nBeepTime=30000\n") << false;
  QTest::newRow("no revision in the file")
      << true << QByteArray("[ZAL]\nBeepTime=30000\n") << false;
  QTest::newRow("nothing read in this run")
      << false << QByteArray("[ZAL]\nFirmwareRev=7\nBeepTime=30000\n") << false;
}

void ConfigFilesTest::openTellsOfAnotherFirmwareRevision() {
  QFETCH(bool, readFirst);
  QFETCH(QByteArray, file);
  QFETCH(bool, told);
  MainDialog m({"--firmware", "9"});
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  QTemporaryDir dir;
  const QString path = dir.filePath("other.ini");
  WriteFile(path, file);
  FileDialogAnswers answers({path});
  MessageBoxRecorder boxes;
  // Without a read in this run there is no revision to compare with, so the last row shows no box
  // even though its file records 7.
  if (readFirst) QVERIFY(m.read());

  m.dlg.OnSysCommand(IDM_OPEN_FILE, 0);
  // The values load whether or not a box is shown.
  QCOMPARE(m.field(IDC_BEEP_TIME)->text(), QStringLiteral("30"));  // loaded either way
  if (told) {
    QCOMPARE(boxes.texts(),
             QStringList{path + " records firmware revision 7, but the controller read in "
                                "this run has revision 9. Its values are loaded; check "
                                "that they mean the same on this revision before you "
                                "write them."});
  } else {
    // On failure, the texts of any unexpected boxes are printed.
    QVERIFY2(boxes.boxes().empty(), qPrintable(boxes.texts().join("\n")));
  }
}

void ConfigFilesTest::savedFileWritesOnlyWhatDiffersThroughZalctl() {
  MainDialog m({}, kDeviceState);
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  QTemporaryDir dir;
  const QString path = dir.filePath("two-changes.ini");
  FileDialogAnswers answers({path});
  MessageBoxRecorder boxes;
  QVERIFY(m.read());
  // TurnOnSettle is typed in its device units ("500" is stored as 500), while MinOffTime's "8"
  // becomes 8000.
  TypeInto(m.field(IDC_TURN_ON_SETTLE), "500");
  TypeInto(m.field(IDC_MIN_OFF_TIME), "8");
  m.dlg.OnSysCommand(IDM_SAVE_TO_FILE, 0);
  QVERIFY(QFile::exists(path));
  // The frame count is taken before zalctl runs, so only zalctl's own frames are examined below.
  const int before = m.sim.frames().size();

  const CtlResult r = RunZalctl({"-q", "--no-backup", "-p", m.sim.device(), "write", path});
  QVERIFY2(r.status == 0, qPrintable(r.err));
  const QStringList writes = WriteFrames(m.sim.frames().mid(before));
  // Exactly two write frames are sent, one for each changed parameter. The saved values that match
  // the device are not sent again.
  QCOMPARE(writes, (QStringList{"04 01 02 F4 01 FC", "0E 01 04 40 1F 00 00 72"}));
  QCOMPARE(m.sim.sim().state().at("TurnOnSettle"), std::string("500"));
  QCOMPARE(m.sim.sim().state().at("MinOffTime"), std::string("8000"));
}

void ConfigFilesTest::writeKeepsABackupThatZalctlPutsBack() {
  MainDialog m({"--firmware", "9"}, kDeviceState);
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  MessageBoxRecorder boxes;
  QVERIFY(m.read());
  TypeInto(m.field(IDC_SHUTDOWN_DELAY), "60");
  TypeInto(m.field(IDC_BEEP_TIME), "40");
  const int framesBefore = m.sim.frames().size();
  QVERIFY(m.write());
  // The write itself is the fifteen frames it always is.
  QCOMPARE(m.sim.waitForFrames(framesBefore + 15).size(), framesBefore + 15);
  QTRY_COMPARE(m.sim.sim().state().at("BeepTime"), std::string("40000"));
  QVERIFY(boxes.boxes().empty());

  // One write leaves exactly one backup in the port's folder.
  const QStringList files = BackupFiles(m);
  QCOMPARE(files.size(), 1);
  const QByteArray backup = ReadAll(files.front());
  QVERIFY2(backup.startsWith("; ZalConfig backup: "), backup.constData());
  auto parsed = ParseBackup(backup.toStdString(), "backup");
  QVERIFY(parsed.ok());
  const Backup& b = parsed.value();
  QVERIFY(b.header.complete);
  QCOMPARE(b.header.maker, std::string("ZalConfig"));
  QCOMPARE(b.header.port, std::string("COM3"));
  QCOMPARE(b.header.firmware, std::optional<std::uint8_t>(9));
  // The backup holds the values from before the write, that is, kDeviceState as read, not the
  // typed 60 and 40.
  for (std::size_t i = 0; i < kParameterCount; ++i)
    QCOMPARE(std::to_string(*b.values.values[i]),
             kDeviceState.at(std::string(Parameters()[i].key)));

  const CtlResult listed = RunZalctl({"backups"});
  QVERIFY2(listed.status == 0, qPrintable(listed.err));
  // zalctl's listing names the backup by its file name.
  QVERIFY2(listed.out.contains(QFileInfo(files.front()).fileName()), qPrintable(listed.out));

  const CtlResult undone = RunZalctl({"-q", "-p", m.sim.device(), "undo"});
  QVERIFY2(undone.status == 0, qPrintable(undone.out + undone.err));
  // zalsim's state file holds again what the dialog read.
  auto state = m.sim.sim().state();
  // The simulator's state also holds FirmwareRev, set by --firmware 9. It is taken out so that the
  // rest compares with kDeviceState.
  QCOMPARE(state["FirmwareRev"], std::string("9"));
  state.erase("FirmwareRev");
  QCOMPARE(state, kDeviceState);
}

void ConfigFilesTest::writeWithoutKnownValuesKeepsNoBackup_data() {
  QTest::addColumn<bool>("failedRead");
  // Both rows leave the dialog without a full set of values read from the device.
  QTest::newRow("no read yet") << false;
  QTest::newRow("the read failed") << true;
}

void ConfigFilesTest::writeWithoutKnownValuesKeepsNoBackup() {
  QFETCH(bool, failedRead);
  // The boot time's read gets no answer; its write does.
  MainDialog m(failedRead ? std::vector<std::string>{"--fault", "silent:0x000F"}
                          : std::vector<std::string>{});
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  MessageBoxRecorder boxes;
  if (failedRead) {
    QVERIFY(m.read());
    // The failed read shows a box, but the test still goes on to the write.
    QVERIFY(!boxes.boxes().empty());  // the read said it failed
  }
  TypeInto(m.field(IDC_BEEP_TIME), "40");
  QVERIFY(m.write());
  QTRY_COMPARE(m.sim.sim().state().at("BeepTime"), std::string("40000"));
  // Not even the zalconfig folder is made when there is nothing known to back up.
  QVERIFY(!QDir(m.app.stateHome() + "/zalconfig").exists());
}

void ConfigFilesTest::backupThatCannotBeKeptDoesNotStopTheWrite() {
  MainDialog m({}, kDeviceState);
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  // A file where the store's folder would be.
  WriteFile(m.app.stateHome(), "not a folder\n");
  bool progressGone = false;
  // Runs as each box is shown and notes whether any transfer window was still open at that moment.
  MessageBoxRecorder boxes([&](const ShownBox&) { progressGone = NoTransferWindowLeft(); });
  QVERIFY(m.read());
  TypeInto(m.field(IDC_BEEP_TIME), "40");
  QVERIFY(m.write());
  QTRY_COMPARE(m.sim.sim().state().at("BeepTime"), std::string("40000"));
  // The write goes through and the only box is the warning about the backup.
  QCOMPARE(boxes.boxes().size(), std::size_t(1));
  const QString text = boxes.boxes().front().text;
  QVERIFY2(text.startsWith(
               "No backup of what the controller on COM3 held before this write could be kept: "),
           qPrintable(text));
  QVERIFY(text.endsWith("The write went ahead; to go back, write the old values yourself."));
  QVERIFY(progressGone);  // said once the transfer was over
  // The file standing in the way is left untouched.
  QCOMPARE(ReadAll(m.app.stateHome()), QByteArray("not a folder\n"));
}

void ConfigFilesTest::openBackupStartsInThePortsBackupsAndLoadsOne() {
  MainDialog m({}, kDeviceState);
  QVERIFY(QTest::qWaitForWindowActive(m.window()));
  MessageBoxRecorder boxes;
  {
    // Built with no paths, so any dialog would be recorded and answered with nothing.
    FileDialogAnswers none({});
    m.dlg.OnSysCommand(IDM_OPEN_BACKUP, 0);  // no backups yet: said, and no dialog
    QVERIFY(none.requests().empty());
    QCOMPARE(boxes.boxes().size(), std::size_t(1));
    QVERIFY(boxes.boxes().front().text.startsWith(
        "There are no backups of the controller on COM3 yet"));
  }
  QVERIFY(m.read());
  TypeInto(m.field(IDC_BEEP_TIME), "40");
  QVERIFY(m.write());  // keeps what was read
  // QTRY_COMPARE polls until the backup file is there.
  QTRY_COMPARE(BackupFiles(m).size(), 1);
  TypeInto(m.field(IDC_BEEP_TIME), "50");
  QVERIFY(m.write());  // keeps what the first write wrote
  QTRY_COMPARE(BackupFiles(m).size(), 2);
  // The typed "60" is never written; opening the backup replaces it.
  TypeInto(m.field(IDC_BEEP_TIME), "60");

  const QStringList files = BackupFiles(m);
  // The oldest backup holds kDeviceState's BeepTime of 20000.
  FileDialogAnswers answers({files.front()});  // the oldest: what the device held first
  m.dlg.OnSysCommand(IDM_OPEN_BACKUP, 0);
  QCOMPARE(answers.requests().size(), std::size_t(1));
  const FileDialogRequest& r = answers.requests().front();
  QVERIFY(r.open);
  QVERIFY(r.newestFirst);
  // The dialog starts in the port's backup folder, the same folder BackupFiles lists.
  QCOMPARE(QString::fromStdString(r.initialDir), QFileInfo(files.front()).path());
  // Both backups are in that folder, so the dialog offers a choice; newestFirst asks for them
  // newest first.
  QCOMPARE(QDir(QString::fromStdString(r.initialDir)).entryList({"*.ini"}, QDir::Files).size(), 2);
  // The backup's 20000 shows as "20", replacing the typed "60".
  QCOMPARE(m.field(IDC_BEEP_TIME)->text(), QStringLiteral("20"));
  // Still only the box from the start: loading the backup adds none.
  QCOMPARE(boxes.boxes().size(), std::size_t(1));
}

// QTEST_MAIN supplies main() and the application object. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ConfigFilesTest)
#include "config_files_test.moc"
