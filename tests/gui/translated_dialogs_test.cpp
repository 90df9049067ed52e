// The program in other languages: in the pseudo-language every text of the four dialogs
// and of the message boxes is looked up (none is left in plain English); in every language
// each dialog's mnemonics are unique; and started with LANG set, the program speaks German
// or French, and English, byte for byte, with LANG=C.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "gui_support.h"
#include "dialogs/about_box.h"
#include "dialogs/com_setup_dialog.h"
#include "dialogs/resource.h"
#include "dialogs/transfer_dialog.h"
#include "framework/afx_ids.h"
#include "framework/translation.h"
#include "framework/ui_language.h"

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
