// The program among broken surroundings: a profile that is no profile, or that it may not
// read or replace; [Ports] entries that lead to no serial device; XDG_CONFIG_HOME unset,
// empty or relative. The program starts, shows nothing it has no words for (design.md: a
// profile that cannot be used counts as missing and is never damaged by a save; a port that
// does not open says why once, after the transfer), and every file it could not save stays
// as it was, byte for byte. Cases that need a user whom permissions stop (the tests run as root)
// run a copy of this test as nobody, whose main() then starts the program once and prints
// what it saw.
#include <pwd.h>
#include <unistd.h>

#include <random>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include "app/config_app.h"
#include "gui_support.h"
#include "dialogs/config_dialog.h"

using namespace zal;
using namespace zal::test;

namespace {

constexpr const char* kAsUser = "ZAL_RELIABILITY_AS_USER";
constexpr int kChosenPort = 3;  // what the user picks in Communication Setup meanwhile

// One run of the program's start-up and shutdown, as far as the user sees it.
struct ProgramRun {
  bool shown = false;  // the main dialog came up and took input
  int loaded = -100;   // the port index it started with
  QStringList fields;  // what its fields showed
  QStringList boxes;   // every message box
};

// Starts the program; once the main dialog takes input, the user picks COM4 in
// Communication Setup (which sets the application's index on OK) and closes with Esc.
ProgramRun StartAndClose() {
  ProgramRun run;
  MessageBoxRecorder boxes;
  WhenReady([] { return ActiveModal<CConfigDialog>() != nullptr; },
            [&] {
              CConfigDialog* dlg = ActiveModal<CConfigDialog>();
              run.shown = true;
              run.loaded = theApp.m_portSetting.m_nPort;
              for (int id : kRowIds)
                run.fields << qobject_cast<QLineEdit*>(QtWidget(dlg->GetDlgItem(id)))->text();
              theApp.m_portSetting.m_nPort = kChosenPort;
              QTest::keyClick(W(dlg), Qt::Key_Escape);
            });
  if (theApp.InitInstance()) run.shown = false;  // it always returns false
  run.boxes = boxes.texts();
  return run;
}

QString Describe(const ProgramRun& run) {
  return QStringLiteral("shown=%1 loaded=%2 fields=%3 boxes=%4")
      .arg(run.shown)
      .arg(run.loaded)
      .arg(run.fields.join(','), run.boxes.join('|'));
}

// The child's whole life: the program's profile is wherever XDG_CONFIG_HOME says.
int RunAsUser() {
  theApp.SetExecutable(AppFixture::DefaultExePath().toStdString());
  const ProgramRun run = StartAndClose();
  std::printf("%s\n", qPrintable(Describe(run)));
  return 0;
}

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The names in a folder, and the bytes of each file: what a save may not change.
QStringList Contents(const QString& folder) {
  QStringList list;
  const auto all = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
  for (const QFileInfo& info : QDir(folder).entryInfoList(all, QDir::Name))
    list << info.fileName() + (info.isDir()
                                   ? QStringLiteral("/")
                                   : "=" + QString::fromLatin1(Bytes(info.filePath()).toHex()));
  return list;
}

void SetEnv(const char* name, const std::optional<QByteArray>& value) {
  if (value)
    qputenv(name, *value);
  else
    qunsetenv(name);
}

std::optional<QByteArray> Env(const char* name) {
  if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
  return qgetenv(name);
}

}  // namespace

class SurroundingsProgramTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup();
  void brokenProfile_data();
  void brokenProfile();
  void portsEntry_data();
  void portsEntry();
  void configHome_data();
  void configHome();
};

void SurroundingsProgramTest::cleanup() { CheckNothingLeftOver(); }

void SurroundingsProgramTest::brokenProfile_data() {
  QTest::addColumn<QString>("broken");
  QTest::addColumn<int>("loaded");
  QTest::addColumn<QString>("reason");  // why the save of the port chosen failed, as said
  // Each holds "[Com] ComNum=0" (COM1), which counts only where the file is read.
  QTest::newRow("binary garbage") << "binary" << 2 << "it holds binary data, not text";
  QTest::newRow("10 MB") << "huge" << 2 << "it is larger than 1 MiB";
  QTest::newRow("a directory") << "directory" << 2 << "it is a directory";
  // As a user that may write the folder but not read the file: only the program's own
  // rule keeps it from replacing what it cannot read.
  QTest::newRow("unreadable") << "unreadable" << 2 << "Permission denied";
  // Read, but the folder takes no new file: the save fails, and leaves no trace.
  QTest::newRow("in a folder that cannot be written")
      << "unwritable folder" << 0 << "Permission denied";
}

void SurroundingsProgramTest::brokenProfile() {
  QFETCH(QString, broken);
  QFETCH(int, loaded);
  QFETCH(QString, reason);
  AppFixture app;
  const QString folder = QFileInfo(app.profilePath()).absolutePath();
  const QString profile = app.profilePath();
  const QByteArray text = "[Com]\nComNum=0\n";
  QDir().mkpath(folder);
  if (broken == "binary") {
    std::mt19937 random(7);
    QByteArray bytes(
        "\x7f"
        "ELF\x02\x01\x01\0\0\0",
        10);
    for (int i = 0; i < 2000; ++i) bytes += char(random() & 0xFF);
    bytes += "\n" + text;
    for (int i = 0; i < 2000; ++i) bytes += char(random() & 0xFF);
    QFile file(profile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  } else if (broken == "huge") {
    QByteArray bytes = text;
    const QByteArray filler = "; " + QByteArray(98, 'x') + "\n";
    while (bytes.size() < 10'000'000) bytes += filler;
    QFile file(profile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  } else if (broken == "directory") {
    QVERIFY(QDir().mkpath(profile));
  } else {
    app.writeProfile(QString::fromLatin1(text));
  }
  const QStringList before = Contents(folder);
  const QByteArray profileBefore = Bytes(profile);

  // What the program showed, and the port it started with.
  QString run;
  if (broken == "unreadable" || broken == "unwritable folder") {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody || ::access("/usr/bin/setpriv", X_OK) != 0)
      QSKIP("needs root, the user nobody and setpriv, to run as a user whom permissions stop");
    // Reachable for nobody: a copy of this test, and the profile's folder (directly in the
    // temporary folder).
    QTemporaryDir bin;
    const QString copy = bin.filePath("surroundings_program_test");
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                      QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(bin.path(), open));
    QVERIFY(QFile::setPermissions(copy, open));
    QVERIFY(QFile::setPermissions(folder, open));
    if (broken == "unreadable") {
      QCOMPARE(::chown(folder.toLocal8Bit().constData(), nobody->pw_uid, nobody->pw_gid), 0);
      QVERIFY(QFile::setPermissions(profile, {}));
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kAsUser, "1");
    env.insert("XDG_CONFIG_HOME", QFileInfo(folder).absoluteFilePath());
    child.setProcessEnvironment(env);
    child.start("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups", copy});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    run = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
  } else {
    run = Describe(StartAndClose());
  }
  // The main dialog came up with the defaults; once it had closed, the one message said
  // which file did not take the port chosen, and why.
  const QString lost =
      "The settings could not be saved in " + QFileInfo(profile).absoluteFilePath() + ": " +
      reason +
      ".\nNot kept: COM4 as the port chosen.\nThe next start uses what that file "
      "holds. Make the file and its folder writable; then choose them again in COM Setup..., "
      "and they are saved when the program ends.";
  QCOMPARE(run, Describe({true, loaded, kDefaultTexts, {lost}}));
  // Nothing saved, nothing damaged, no temporary file left behind.
  QCOMPARE(Contents(folder), before);
  QCOMPARE(Bytes(profile), profileBefore);
}

void SurroundingsProgramTest::portsEntry_data() {
  QTest::addColumn<QString>("target");
  QTest::newRow("a regular file") << "file";
  QTest::newRow("a directory") << "directory";
  QTest::newRow("nothing there") << "nothing";
  QTest::newRow("an empty entry") << "empty";
}

// COM3 leads to something that is no serial device: a read and a write each end with one
// message that says why the port did not open, nothing is written to it, the fields stay.
void SurroundingsProgramTest::portsEntry() {
  QFETCH(QString, target);
  MainDialog m;
  QTemporaryDir scratch;
  const QString path = scratch.filePath("port");
  if (target == "file") {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a serial line\n");
  }
  if (target == "directory") QVERIFY(QDir().mkpath(path));
  m.app.writePorts({{"COM3", target == "empty" ? QString() : path}});
  const QString profileBefore = m.app.profileText();
  QVERIFY(QTest::qWaitForWindowActive(m.window()));

  MessageBoxRecorder boxes;
  QVERIFY(m.read());
  QCOMPARE(m.fieldTexts(), kDefaultTexts);
  TypeInto(m.field(1003), "500");
  QVERIFY(m.write());
  QCOMPARE(m.field(1003)->text(), QStringLiteral("500"));  // a failed write keeps the typed text
  const QString head =
      target == "empty"
          ? QStringLiteral("COM3 could not be opened: this port name stands for no device.")
      : target == "nothing"
          ? "COM3 (" + path + ") could not be opened: no such device " + path + "."
          : "COM3 (" + path + ") could not be opened: " + path + " is not a serial device";
  QCOMPARE(boxes.texts().size(), 2);
  QVERIFY2(boxes.texts()[0].startsWith(head) && boxes.texts()[0].endsWith("then read again."),
           qPrintable(boxes.texts()[0]));
  QVERIFY2(boxes.texts()[1].startsWith(head) && boxes.texts()[1].endsWith("then write again."),
           qPrintable(boxes.texts()[1]));
  const QString fileLeft = "port=" + QString::fromLatin1(QByteArray("not a serial line\n").toHex());
  QCOMPARE(Contents(scratch.path()), target == "file"        ? QStringList{fileLeft}
                                     : target == "directory" ? QStringList{"port/"}
                                                             : QStringList());
  if (target == "directory") QCOMPARE(Contents(path), QStringList());
  QCOMPARE(m.sim.frames(), QStringList());
  QCOMPARE(m.app.profileText(), profileBefore);
}

void SurroundingsProgramTest::configHome_data() {
  QTest::addColumn<std::optional<QByteArray>>("value");
  QTest::newRow("unset") << std::optional<QByteArray>();
  QTest::newRow("empty") << std::optional<QByteArray>("");
  QTest::newRow("relative") << std::optional<QByteArray>("relative/config");
}

// XDG_CONFIG_HOME gives way to ~/.config, which is created for the save; a relative one
// (which the XDG rules say to ignore) creates nothing below the working folder.
void SurroundingsProgramTest::configHome() {
  QFETCH(std::optional<QByteArray>, value);
  AppFixture app;
  QTemporaryDir home, cwd;
  const std::optional<QByteArray> oldHome = Env("HOME");
  const QString oldCwd = QDir::currentPath();
  qputenv("HOME", home.path().toLocal8Bit());
  SetEnv("XDG_CONFIG_HOME", value);
  QDir::setCurrent(cwd.path());
  theApp.SetExecutable(AppFixture::DefaultExePath().toStdString());
  const QString profilePath = QString::fromStdString(theApp.m_strProfilePath);
  const ProgramRun run = StartAndClose();
  QDir::setCurrent(oldCwd);
  SetEnv("HOME", oldHome);

  QCOMPARE(profilePath, home.filePath(".config/ZalConfig.INI"));
  QVERIFY(run.shown);
  QCOMPARE(run.loaded, 2);
  QCOMPARE(run.boxes, QStringList());
  QCOMPARE(Bytes(home.filePath(".config/ZalConfig.INI")), QByteArray("[Com]\nComNum=3\n"));
  QCOMPARE(Contents(cwd.path()), QStringList());
}

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (qEnvironmentVariableIsSet(kAsUser)) return RunAsUser();
  SurroundingsProgramTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "surroundings_program_test.moc"
