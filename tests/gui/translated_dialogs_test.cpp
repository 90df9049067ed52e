// The program in other languages: in the pseudo-language every text of the four dialogs
// and of every message box is looked up (none is left in plain English) and whole (none
// cut short), and so are the found devices' words; in every language
// each dialog's mnemonics are unique; and started with LANG set, the program speaks German
// or French, and English, byte for byte, with LANG=C.
#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <cerrno>
#include <cstring>

#include "gui_support.h"
#include "refusing_line.h"
#include "config/command_table.h"
#include "dialogs/about_box.h"
#include "dialogs/com_setup_dialog.h"
#include "dialogs/resource.h"
#include "dialogs/transfer_dialog.h"
#include "framework/afx_ids.h"
#include "framework/file_dialog.h"
#include "framework/translation.h"
#include "framework/ui_language.h"
#include "support/fake_system.h"

using namespace zal;
using namespace zal::test;

namespace {

// Makes the catalogue of `language` the one in use ("en": none); false when the build has none.
bool UseLanguage(const QString& language) {
  if (language == "en") {
    UseCatalogue(MessageCatalogue());
    return true;
  }
  const std::optional<std::string> path =
      FindCatalogue(ZAL_BIN_DIR "/ZalConfig", "zalconfig", {language.toStdString()});
  Result<MessageCatalogue> catalogue =
      path ? MessageCatalogue::FromFile(*path) : BadInput("no catalogue");
  if (!catalogue.ok()) return false;
  UseCatalogue(std::move(catalogue).value());
  return true;
}

// Every text `window` shows a user or a screen reader, each with where it is.
QList<QPair<QString, QString>> TextsOf(QWidget* window) {
  QList<QPair<QString, QString>> texts{{window->objectName() + " caption", window->windowTitle()}};
  for (QWidget* w : window->findChildren<QWidget*>()) {
    const QString where = window->objectName() + " " + w->objectName();
    if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty())
      texts.append({where, label->text()});
    if (auto* button = qobject_cast<QAbstractButton*>(w)) texts.append({where, button->text()});
    if (!w->accessibleName().isEmpty()) texts.append({where + " name", w->accessibleName()});
    if (!w->accessibleDescription().isEmpty())
      texts.append({where + " description", w->accessibleDescription()});
  }
  if (auto* menu = window->findChild<QMenu*>("SystemMenu"))
    for (QAction* action : menu->actions())
      if (!action->isSeparator())
        texts.append({window->objectName() + " system menu", action->text()});
  return texts;
}

// A text in the pseudo-language has no ASCII letter outside what the program puts into it
// (device paths, COM names).
bool LooksUp(QString text) {
  text.remove(QRegularExpression(QStringLiteral("/dev/\\S+|COM[1-4]|\tAlt\\+F4")));
  return !text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

// One message box the program can show, brought up by `show`, which returns the boxes'
// texts; `putIn` lists what the program puts into it as it stands (paths, names, and the
// words of the system and the core that zalctl shows too), which are not looked up; a path
// there stands for the names below it too.
struct MessageCase {
  const char* name;
  std::function<QStringList(QStringList& putIn)> show;
};

// Answers the file dialogs with `path` while it lives.
class FileDialogAnswer {
 public:
  explicit FileDialogAnswer(const QString& path) {
    SetFileDialogHook([path](const FileDialogRequest&) -> std::optional<std::string> {
      return path.toStdString();
    });
  }
  ~FileDialogAnswer() { SetFileDialogHook({}); }
};

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// A made-up system with one USB adapter that names no maker or product, so that the
// device list says what it is in its own words; the program looks at it while this lives.
class OneAdapterSystem {
 public:
  OneAdapterSystem()
      : m_system(m_root.path().toStdString()), m_saved(theApp.m_services.systemRoots) {
    m_system.UsbSerial("ttyUSB0", "ftdi_sio", {"1-1", "0403", "6001", "", "", "12345"},
                       "usb-0403_6001_12345-if00-port0");
    theApp.m_services.systemRoots = m_system.Roots();
  }
  ~OneAdapterSystem() { theApp.m_services.systemRoots = m_saved; }
  QString root() const { return m_root.path(); }
  /// What the system tells of the adapter, which stays as it is in every language.
  QStringList told() const { return {root(), "ftdi_sio"}; }

 private:
  QTemporaryDir m_root;
  FakeSystem m_system;
  SystemRoots m_saved;
};

// What the file dialog's answer is: no such file, a file with the contents given, a folder.
enum class ScratchFile { None, File, Folder };

// The boxes of the menu's file command `command`, its file dialog answered with zal.ini of a
// scratch folder, made as `what` says; the file's path goes into `putIn`, first.
QStringList FileCommand(MainDialog& m, unsigned command, ScratchFile what,
                        const QByteArray& contents, QStringList& putIn) {
  QTemporaryDir dir;
  const QString path = dir.filePath("zal.ini");
  if (what == ScratchFile::File) WriteFile(path, contents);
  if (what == ScratchFile::Folder) QDir().mkpath(path);
  putIn.prepend(path);
  const FileDialogAnswer answer(path);
  MessageBoxRecorder boxes;
  m.dlg.OnSysCommand(command, 0);
  return boxes.texts();
}

// The boxes of a read (or a write) on the main dialog; clicked, since in the pseudo-language
// the mnemonics are other letters.
QStringList Transfer(MainDialog& m, bool write = false) {
  MessageBoxRecorder boxes;
  m.button(write ? "IDC_WRITE" : "IDC_READ")->click();
  return boxes.texts();
}

// What is wrong with `text` as the pseudo-language shows it: a bracket that a cut-off text
// lost, or plain English left once what the program puts in is taken out.
QString FaultOf(QString text, const QStringList& putIn) {
  int depth = 0;
  for (const QChar c : text) {
    depth += c == u'[' ? 1 : c == u']' ? -1 : 0;
    if (depth < 0) return "a text ends that never began";
  }
  if (depth != 0) return "a text is cut short";
  // A path put in may go on with the names the program gives below it.
  for (const QString& part : putIn)
    text.remove(QRegularExpression(QRegularExpression::escape(part) + "\\S*"));
  if (!LooksUp(text)) return "plain English left: " + text;
  return {};
}

// The mnemonics of one window's texts (its menu's apart), lower-cased, each with its text.
QMultiMap<QString, QString> Mnemonics(const QList<QPair<QString, QString>>& texts) {
  QMultiMap<QString, QString> keys;
  for (const auto& [where, text] : texts) {
    if (where.endsWith("system menu") || where.endsWith(" name") || where.endsWith(" description"))
      continue;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
      if (text[i] != u'&') continue;
      if (text[i + 1] != u'&') keys.insert(text[i + 1].toLower(), text);
      ++i;
    }
  }
  return keys;
}

// The texts of the four dialogs, opened from the main dialog as the user opens them.
QList<QPair<QString, QString>> TextsOfTheFourDialogs() {
  QList<QPair<QString, QString>> texts;
  MainDialog m;
  texts += TextsOf(m.window());
  WhenReady([] { return ActiveModal<CComSetupDialog>() != nullptr; },
            [&] {
              texts += TextsOf(W(ActiveModal<CComSetupDialog>()));
              W(ActiveModal<CComSetupDialog>())->reject();
            });
  m.dlg.OnComSetup();
  WhenReady([] { return ActiveModal<CAboutBox>() != nullptr; },
            [&] {
              texts += TextsOf(W(ActiveModal<CAboutBox>()));
              W(ActiveModal<CAboutBox>())->reject();
            });
  m.dlg.OnSysCommand(IDM_ABOUTBOX, 0);
  CTransferDialog transfer(&m.dlg);
  transfer.Create(CTransferDialog::IDD);
  transfer.ShowWindow(SW_SHOW);
  texts += TextsOf(W(&transfer));
  return texts;
}

// The prompt that refuses `text` in field `id`, pressing Write.
QStringList PromptFor(MainDialog& m, int id, const QString& text) {
  MessageBoxRecorder boxes;
  TypeInto(m.field(id), text);
  // Clicked: in the pseudo-language the mnemonic is another letter.
  m.button("IDC_WRITE")->click();
  return boxes.texts();
}

}  // namespace

class TranslatedDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup();
  void everyTextOfTheDialogsIsLookedUp();
  void everyMessageBoxIsLookedUp();
  void everyProgramMessageIsLookedUpAndWhole();
  void foundDevicesInTheUsersWords();
  void mnemonicsUniqueInEachDialog_data();
  void mnemonicsUniqueInEachDialog();
  void startedInTheUsersLanguage_data();
  void startedInTheUsersLanguage();
};

void TranslatedDialogsTest::cleanup() {
  UseCatalogue(MessageCatalogue());
  CheckNothingLeftOver();
}

void TranslatedDialogsTest::everyTextOfTheDialogsIsLookedUp() {
  QVERIFY2(UseLanguage("qps"), "the build makes the pseudo-language beside the program");
  QStringList english;
  const auto texts = TextsOfTheFourDialogs();
  for (const auto& [where, text] : texts)
    if (!LooksUp(text)) english << where + ": " + text;
  QVERIFY2(english.isEmpty(), qPrintable(english.join("\n")));
  // Not a vacuous pass: the four windows with their controls were there.
  QVERIFY(texts.size() > 40);
}

void TranslatedDialogsTest::everyMessageBoxIsLookedUp() {
  QVERIFY(UseLanguage("qps"));
  QStringList shown;
  {
    MainDialog m;
    shown += PromptFor(m, IDC_SHUTDOWN_DELAY, "5");    // an integer between two bounds
    shown += PromptFor(m, IDC_SHUTDOWN_DELAY, "abc");  // a positive integer
    TypeInto(m.field(IDC_SHUTDOWN_DELAY), "120");
    shown += PromptFor(m, IDC_LOW_BATT_LEVEL, "x");       // a number
    shown += PromptFor(m, IDC_LOW_BATT_LEVEL, "6553.6");  // a number between two bounds
  }
  {
    MainDialog m({"--fault", "bad-checksum:2"});
    MessageBoxRecorder boxes;
    m.button("IDC_READ")->click();
    shown += boxes.texts();
  }
  shown.removeDuplicates();
  QCOMPARE(shown.size(), 5);  // four prompts and the checksum's message
  for (const QString& text : shown) QVERIFY2(LooksUp(text), qPrintable(text));
  // The threshold is still typed with a decimal point, and the prompt still shows one.
  QVERIFY2(shown[3].contains("6553.5"), qPrintable(shown[3]));
}

void TranslatedDialogsTest::everyProgramMessageIsLookedUpAndWhole() {
  QVERIFY(UseLanguage("qps"));
  const QString exe = AppFixture::DefaultExePath();
  const MessageCase cases[] = {
      {"a port with no device, and the devices found",
       [](QStringList& putIn) {
         const OneAdapterSystem system;
         MainDialog m;
         m.app.writePorts({{"COM3", system.root() + "/dev/ttyUSB9"}});
         putIn << system.told();
         return Transfer(m);
       }},
      {"a port that is a file",
       [](QStringList& putIn) {
         QTemporaryDir dir;
         const QString file = dir.filePath("notes.txt");
         WriteFile(file, "not a serial line\n");
         QFile::setPermissions(
             file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
         MainDialog m;
         m.app.writePorts({{"COM3", file}});
         putIn << file << "-rw-r--r--";
         return Transfer(m, true);
       }},
      {"a port that refuses its settings",
       [](QStringList&) {
         MainDialog m;
         const RefusingLine refusing({true, true}, 0);
         return Transfer(m);
       }},
      {"a configuration saved onto a folder",
       [](QStringList& putIn) {
         MainDialog m;
         return FileCommand(m, IDM_SAVE_TO_FILE, ScratchFile::Folder, {}, putIn);
       }},
      {"a configuration file that is not there",
       [](QStringList& putIn) {
         MainDialog m;
         return FileCommand(m, IDM_OPEN_FILE, ScratchFile::None, {}, putIn);
       }},
      {"a configuration file that is refused",
       [](QStringList& putIn) {
         MainDialog m;
         // The keys are the file's own names, in every language.
         putIn << "Bogus";
         for (const TextEntry& e : TextEntries())
           putIn << QString::fromUtf8(e.key.data(), qsizetype(e.key.size()));
         return FileCommand(m, IDM_OPEN_FILE, ScratchFile::File, "[ZAL]\nBogus=1\n", putIn);
       }},
      {"a value that a configuration file may not hold",
       [](QStringList& putIn) {
         MainDialog m;
         putIn << "BeepTime"
               << "ms";  // the key and the device's unit stand as the file has them
         return FileCommand(m, IDM_OPEN_FILE, ScratchFile::File, "[ZAL]\nBeepTime=-5\n", putIn);
       }},
      {"a configuration file of another firmware revision",
       [](QStringList& putIn) {
         MainDialog m({"--firmware", "9"});
         const QStringList read = Transfer(m);  // before the file, whose revision is 7
         return read + FileCommand(m, IDM_OPEN_FILE, ScratchFile::File,
                                   "[ZAL]\nFirmwareRev=7\nBeepTime=5000\n", putIn);
       }},
      {"no backups yet",
       [](QStringList& putIn) {
         MainDialog m;
         MessageBoxRecorder boxes;
         m.dlg.OnSysCommand(IDM_OPEN_BACKUP, 0);
         putIn << m.app.stateHome();
         return boxes.texts();
       }},
      {"a backup that cannot be kept",
       [](QStringList& putIn) {
         MainDialog m;
         // A file where the backups' folder would be.
         WriteFile(m.app.stateHome(), "not a folder\n");
         const QStringList read = Transfer(m);
         TypeInto(m.field(IDC_BEEP_TIME), "40");
         // Why: the core's words in the user's language, the path and the system's own
         // words as they stand.
         putIn << m.app.stateHome() << QString::fromLocal8Bit(std::strerror(ENOTDIR));
         return read + Transfer(m, true);
       }},
      {"the port and devices not saved at shutdown",
       [](QStringList& putIn) {
         AppFixture app;
         QDir().mkpath(app.profilePath());  // the profile cannot be written
         putIn << app.profilePath();
         WhenReady([] { return ActiveModal<CConfigDialog>() != nullptr; },
                   [] {
                     theApp.m_portSetting.m_nPort = (theApp.m_portSetting.m_nPort + 1) % 4;
                     W(ActiveModal<CConfigDialog>())->reject();
                   });
         MessageBoxRecorder boxes;
         theApp.InitInstance();
         return boxes.texts();
       }},
      {"help that cannot be shown",
       [exe](QStringList&) {
         QTemporaryDir elsewhere;  // an executable with no manual beside it
         MainDialog m;
         theApp.SetExecutable(elsewhere.filePath("ZalConfig").toStdString());
         MessageBoxRecorder boxes;
         QTest::keyClick(m.field(IDC_BEEP_TIME), Qt::Key_F1);
         theApp.SetExecutable(exe.toStdString());
         return boxes.texts();
       }},
  };
  QStringList faults;
  for (const MessageCase& c : cases) {
    QStringList putIn;
    const QStringList shown = c.show(putIn);
    // Each case shows its one message, and no other.
    if (shown.size() != 1)
      faults << QString("%1: %2 boxes: %3").arg(c.name).arg(shown.size()).arg(shown.join(" | "));
    for (const QString& text : shown)
      if (const QString fault = FaultOf(text, putIn); !fault.isEmpty())
        faults << QString(c.name) + ": " + fault + "\n  in: " + text;
  }
  for (const QString& fault : faults) qWarning("%s", qPrintable(fault));
  QVERIFY2(faults.isEmpty(), "the messages above are not all translated and whole");
}

// Communication Setup's list of found devices says what a device is in the user's words;
// what the system and the adapter tell stays as they tell it.
void TranslatedDialogsTest::foundDevicesInTheUsersWords() {
  QVERIFY(UseLanguage("qps"));
  const OneAdapterSystem system;
  MainDialog m;
  QString listed;
  WhenReady([] { return ActiveModal<CComSetupDialog>() != nullptr; },
            [&] {
              auto* found =
                  W(ActiveModal<CComSetupDialog>())->findChild<QComboBox*>("IDC_FOUND_DEVICES");
              if (found && found->count() == 1) listed = found->itemText(0);
              W(ActiveModal<CComSetupDialog>())->reject();
            });
  m.dlg.OnComSetup();
  QVERIFY2(listed.startsWith(system.root() + "/dev/ttyUSB0: ["), qPrintable(listed));
  QCOMPARE(FaultOf(listed, system.told()), QString());
}

void TranslatedDialogsTest::mnemonicsUniqueInEachDialog_data() {
  QTest::addColumn<QString>("language");
  for (const char* language : {"en", "de", "fr", "qps"}) QTest::newRow(language) << language;
}

void TranslatedDialogsTest::mnemonicsUniqueInEachDialog() {
  QFETCH(QString, language);
  QVERIFY(UseLanguage(language));
  QMap<QString, QList<QPair<QString, QString>>> byWindow;
  for (const auto& text : TextsOfTheFourDialogs())
    byWindow[text.first.section(' ', 0, 0)].append(text);
  QCOMPARE(byWindow.size(), 4);
  QStringList clashes;
  for (const auto& [window, texts] : byWindow.asKeyValueRange()) {
    const QMultiMap<QString, QString> keys = Mnemonics(texts);
    for (const QString& key : keys.uniqueKeys())
      if (keys.count(key) > 1) clashes << window + ": " + QStringList(keys.values(key)).join(", ");
  }
  QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join("\n")));
  // The main dialog has its three.
  QCOMPARE(Mnemonics(byWindow["IDD_ZALCONFIG_DIALOG"]).size(), 3);
}

void TranslatedDialogsTest::startedInTheUsersLanguage_data() {
  QTest::addColumn<QByteArray>("lang");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("label");
  QTest::addColumn<QString>("write");
  QTest::addColumn<QString>("prompt");
  QTest::newRow("German") << QByteArray("de_DE.UTF-8") << "ZAL-Konfigurationsprogramm"
                          << "Schwelle für schwache Batterie"
                          << "In ZAL &schreiben"
                          << "Bitte geben Sie eine Zahl zwischen 0 und 6553.5 ein, "
                             "Nachkommastellen mit Punkt (z. B. 7.5).";
  QTest::newRow("French")
      << QByteArray("fr_FR.UTF-8") << "Utilitaire de configuration ZAL"
      << "Seuil de batterie faible"
      << "É&crire dans le ZAL"
      << "Veuillez entrer un nombre compris entre 0 et 6553.5, avec un point pour les décimales "
         "(par ex. 7.5).";
  QTest::newRow("C") << QByteArray("C") << "ZAL Configuration Utility"
                     << "Low battery thershold"
                     << "&Write to ZAL"
                     << "Please enter a number between 0 and 6553.5.";
}

void TranslatedDialogsTest::startedInTheUsersLanguage() {
  QFETCH(QByteArray, lang);
  QFETCH(QString, caption);
  QFETCH(QString, label);
  QFETCH(QString, write);
  QFETCH(QString, prompt);
  // Only LANG says the language here, as on a system that sets nothing else.
  const QByteArrayList others{"LANGUAGE", "LC_ALL", "LC_MESSAGES"};
  QMap<QByteArray, QByteArray> saved;
  for (const QByteArray& name : others + QByteArrayList{"LANG"})
    saved[name] = qgetenv(name.constData());
  for (const QByteArray& name : others) qunsetenv(name.constData());
  qputenv("LANG", lang);
  // What the framework's start-up does with the program's catalogues beside it.
  UseSystemLanguage(ZAL_BIN_DIR "/ZalConfig", "zalconfig");
  for (const auto& [name, value] : saved.asKeyValueRange())
    value.isNull() ? qunsetenv(name.constData()) : qputenv(name.constData(), value);

  AppFixture app;
  QString shownCaption, shownLabel, shownWrite;
  MessageBoxRecorder boxes;
  WhenReady([] { return ActiveModal<CConfigDialog>() != nullptr; },
            [&] {
              QDialog* dlg = W(ActiveModal<CConfigDialog>());
              shownCaption = dlg->windowTitle();
              shownLabel = dlg->findChild<QLabel*>("IDC_STATIC_LOW_BATT_LEVEL")->text();
              shownWrite = dlg->findChild<QPushButton*>("IDC_WRITE")->text();
              auto* edit = dlg->findChild<QLineEdit*>("IDC_LOW_BATT_LEVEL");
              TypeInto(edit, "6553.6");
              QTest::keyClick(edit, Qt::Key_Return);  // refused: the dialog stays
              QTest::keyClick(edit, Qt::Key_Escape);
            });
  QCOMPARE(theApp.InitInstance(), false);
  QCOMPARE(shownCaption, caption);
  QCOMPARE(shownLabel, label);
  QCOMPARE(shownWrite, write);
  QCOMPARE(boxes.texts(), QStringList{prompt});
}

QTEST_MAIN(TranslatedDialogsTest)
#include "translated_dialogs_test.moc"
