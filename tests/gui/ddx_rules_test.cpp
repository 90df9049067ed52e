// The framework's rules for number fields, the dialog's unit conversions, and where the
// manual is looked for: pure functions, checked without widgets or a device.
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "framework/ddx_rules.h"
#include "dialogs/config_fields.h"
#include "dialogs/display_units.h"
#include "framework/help.h"
#include "framework/qt/help_window.h"

using namespace zal;

namespace {
// Converts the framework's std::string results to QString, so that QCOMPARE compares Qt strings
// and prints both sides when a row fails.
QString Q(const std::string& s) { return QString::fromStdString(s); }
// Each wrapper fixes the unit argument, so the tables below read as plain numbers: device values
// in milliseconds, shown values in whole seconds or minutes.
std::uint32_t ToShownS(std::uint32_t ms) { return ToShown(ms, kSeconds); }
std::uint32_t ToShownMin(std::uint32_t ms) { return ToShown(ms, kMinutes); }
std::uint32_t ToDeviceS(std::uint32_t s) { return ToDevice(s, kSeconds); }
std::uint32_t ToDeviceMin(std::uint32_t min) { return ToDevice(min, kMinutes); }
// The threshold is held in tenths on the device and shown as a fraction of volts; ToTenths goes
// back the other way.
double ToVolts(std::uint32_t tenths) { return ToShownFraction(tenths, kVolts); }
std::uint32_t ToTenths(double volts) { return ToDeviceFromFraction(volts, kVolts); }
}  // namespace

// Lets QTest::addColumn and QFETCH take std::optional columns; an empty optional in a row means
// the parser must reject the text.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<std::uint32_t>)
Q_DECLARE_METATYPE(std::optional<double>)

class DdxRulesTest : public QObject {
  Q_OBJECT

 private slots:
  void parseInt_data();
  void parseInt();
  void parseDWord_data();
  void parseDWord();
  void parseDouble_data();
  void parseDouble();
  void formatDouble_data();
  void formatDouble();
  void prompts();
  void displayUnits();
  void fieldUnits();
  void thresholdShown_data();
  void thresholdShown();
  void thresholdTaken_data();
  void thresholdTaken();
  void tenthsRoundTrip();
  void findHelpFile_data();
  void findHelpFile();
};

// Each row gives the text typed and what ParseInt must return. Surrounding tabs and spaces are
// accepted but a blank inside is not. "0" is taken while "-0" is refused. 2147483648, one past
// int's largest value, is refused rather than wrapped.
void DdxRulesTest::parseInt_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<std::optional<int>>("expected");
  QTest::newRow("digits") << "42" << std::optional<int>(42);
  QTest::newRow("negative") << "-42" << std::optional<int>(-42);
  QTest::newRow("plus") << "+42" << std::optional<int>(42);
  QTest::newRow("blanks around") << " \t42 \t" << std::optional<int>(42);
  QTest::newRow("zero") << "0" << std::optional<int>(0);
  QTest::newRow("leading zeros") << "007" << std::optional<int>(7);
  QTest::newRow("minus zero") << "-0" << std::optional<int>();
  QTest::newRow("empty") << "" << std::optional<int>();
  QTest::newRow("blanks only") << "   " << std::optional<int>();
  QTest::newRow("trailing letter") << "12a" << std::optional<int>();
  QTest::newRow("blank inside") << "1 2" << std::optional<int>();
  QTest::newRow("sign apart") << "- 5" << std::optional<int>();
  QTest::newRow("hex") << "0x10" << std::optional<int>();
  QTest::newRow("decimal point") << "1.0" << std::optional<int>();
  QTest::newRow("int max") << "2147483647" << std::optional<int>(2147483647);
  QTest::newRow("int min") << "-2147483648" << std::optional<int>(std::numeric_limits<int>::min());
  QTest::newRow("above int") << "2147483648" << std::optional<int>();
  QTest::newRow("arabic-indic digit") << QString::fromUtf8("\u0663") << std::optional<int>();
  // Only the first 31 characters count: what follows them is never seen.
  QTest::newRow("junk after 31") << "1" + QString(30, ' ') + "x" << std::optional<int>(1);
  // Here the text is 1 followed by 29 blanks, 30 characters in all, so the x is the 31st
  // character. It is still read, and the row is refused.
  QTest::newRow("junk within 31") << "1" + QString(29, ' ') + "x" << std::optional<int>();
}

void DdxRulesTest::parseInt() {
  QFETCH(QString, text);
  QFETCH(std::optional<int>, expected);
  // The text goes through toStdString, which gives UTF-8, so the non-ASCII rows reach the parser
  // as multi-byte sequences rather than as single characters.
  QCOMPARE(ddx::ParseInt(QString(text).toStdString()), expected);
}

// These rows are unsigned counterparts of the ParseInt rows. Any minus sign is refused, even on
// zero. "+0" is refused as well, although "+120", "0", "000" and " 0" are all taken.
void DdxRulesTest::parseDWord_data() {
  using R = std::optional<std::uint32_t>;
  QTest::addColumn<QString>("text");
  QTest::addColumn<R>("expected");
  QTest::newRow("digits") << "120" << R(120);
  QTest::newRow("plus") << "+120" << R(120);
  QTest::newRow("blanks around") << "  120\t" << R(120);
  QTest::newRow("zero") << "0" << R(0);
  QTest::newRow("zeros") << "000" << R(0);
  QTest::newRow("leading zeros") << "007" << R(7);
  QTest::newRow("blank then zero") << " 0" << R(0);
  QTest::newRow("negative") << "-5" << R();
  QTest::newRow("minus zero") << "-0" << R();
  QTest::newRow("plus zero") << "+0" << R();
  QTest::newRow("empty") << "" << R();
  QTest::newRow("letters") << "abc" << R();
  QTest::newRow("trailing letter") << "12a" << R();
  QTest::newRow("unit typed") << "120s" << R();
  QTest::newRow("decimal") << "1.5" << R();
  // 4294967295 is the largest 32-bit unsigned value; the next row, one more than it, must be
  // refused.
  QTest::newRow("largest") << "4294967295" << R(4294967295u);
  QTest::newRow("beyond 32 bits") << "4294967296" << R();
  QTest::newRow("far beyond") << "99999999999999999999" << R();
  // The text is 31 zeros and then a 5. Only the zeros fall within the first 31 characters, so the
  // 5 is never seen and the result is 0.
  QTest::newRow("long zeros cut at 31") << QString(31, '0') + "5" << R(0);
  // Entries that a user types or pastes into the dialog's integer fields.
  QTest::newRow("blank inside") << "10 00" << R();
  QTest::newRow("minus one") << "-1" << R();
  QTest::newRow("unit after the number") << "240s" << R();
  // Even the first 31 characters of this text are far past 32 bits, so the cut at 31 cannot turn
  // it into a valid number.
  QTest::newRow("10,000 digits") << QString(10000, '1') << R();
  // toStdString keeps the NUL character, so the parser sees text that continues past it, and the
  // row expects a refusal rather than 6.
  QTest::newRow("a NUL inside") << QString("6") + QChar(0) + "0" << R();
  // A tab counts as a blank in the "blanks around" row, but a line feed after the number and a
  // carriage return before it are both refused.
  QTest::newRow("a line feed after") << "60\n" << R();
  QTest::newRow("a carriage return before") << "\r60" << R();
  QTest::newRow("an escape sequence") << "\x1b[2J" << R();
  QTest::newRow("fullwidth digits") << QString::fromUtf8("\uff16\uff10") << R();
  QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("\u0666\u0660") << R();
  QTest::newRow("a no-break space before") << QString::fromUtf8("\u00a060") << R();
  QTest::newRow("a minus sign") << QString::fromUtf8("\u22125") << R();
  QTest::newRow("an emoji") << QString::fromUtf8("\U0001F600") << R();
  QTest::newRow("an exponent") << "1e3" << R();
}

void DdxRulesTest::parseDWord() {
  QFETCH(QString, text);
  QFETCH(std::optional<std::uint32_t>, expected);
  QCOMPARE(ddx::ParseDWord(QString(text).toStdString()), expected);
}

// Zero is refused unless the text starts with the digit 0, so ".0", "-0.0" and "1e-400", which
// underflows to zero, all fail. Only '.' is taken as the decimal point, so "7,5" is refused.
void DdxRulesTest::parseDouble_data() {
  using R = std::optional<double>;
  QTest::addColumn<QString>("text");
  QTest::addColumn<R>("expected");
  QTest::newRow("integer") << "7" << R(7.0);
  QTest::newRow("decimal") << "11.5" << R(11.5);
  QTest::newRow("negative") << "-1.5" << R(-1.5);
  QTest::newRow("plus") << "+2" << R(2.0);
  QTest::newRow("point first") << ".5" << R(0.5);
  QTest::newRow("point last") << "5." << R(5.0);
  QTest::newRow("exponent") << "75e-1" << R(7.5);
  QTest::newRow("exponent sign") << "2.5E+3" << R(2500.0);
  QTest::newRow("blanks around") << " 7.2\t" << R(7.2);
  QTest::newRow("zero") << "0" << R(0.0);
  QTest::newRow("zero point zero") << "0.0" << R(0.0);
  // Zero is taken only when the text begins with the digit 0.
  QTest::newRow("point zero") << ".0" << R();
  QTest::newRow("minus zero") << "-0.0" << R();
  QTest::newRow("underflow to zero") << "1e-400" << R();
  QTest::newRow("empty") << "" << R();
  QTest::newRow("point only") << "." << R();
  QTest::newRow("comma") << "7,5" << R();
  QTest::newRow("exponent without digits") << "1e" << R();
  QTest::newRow("trailing letter") << "7V" << R();
  // inf, nan and hex floats are spellings that the C library's strtod reads, and this parser
  // refuses all of them.
  QTest::newRow("inf") << "inf" << R();
  QTest::newRow("nan") << "nan" << R();
  QTest::newRow("hex float") << "0x1p3" << R();
  QTest::newRow("overflow") << "1e400" << R();
  // Entries that a user pastes into the dialog's threshold field.
  QTest::newRow("10,000 letters") << QString(10000, 'x') << R();
  QTest::newRow("an Arabic decimal separator") << QString::fromUtf8("7\u066b5") << R();
}

void DdxRulesTest::parseDouble() {
  QFETCH(QString, text);
  QFETCH(std::optional<double>, expected);
  QCOMPARE(ddx::ParseDouble(QString(text).toStdString()), expected);
}

// Whole values print with no point. Decimals that were typed are kept, so 7.19 is not cut to one
// place. A value with no short form prints 15 significant digits, as 1/3 shows.
void DdxRulesTest::formatDouble_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<QString>("text");
  QTest::newRow("whole") << 7.0 << "7";
  QTest::newRow("one decimal") << 11.5 << "11.5";
  QTest::newRow("largest") << 6553.5 << "6553.5";
  QTest::newRow("zero") << 0.0 << "0";
  QTest::newRow("typed decimals kept") << 7.19 << "7.19";
  QTest::newRow("fifteen digits") << 1.0 / 3.0 << "0.333333333333333";
}

void DdxRulesTest::formatDouble() {
  QFETCH(double, value);
  QFETCH(QString, text);
  QCOMPARE(Q(ddx::FormatDouble(value)), text);
}

// 4294967 is the largest number of whole seconds in a 32-bit millisecond count (see displayUnits).
// 6553.5 is 65535 tenths, the largest threshold.
void DdxRulesTest::prompts() {
  QCOMPARE(Q(ddx::PromptDWordRange(10, 6000)), QStringLiteral("Please enter an integer between 10 and 6000."));
  QCOMPARE(Q(ddx::PromptDWordRange(0, 4294967)), QStringLiteral("Please enter an integer between 0 and 4294967."));
  QCOMPARE(Q(ddx::PromptDoubleRange(0.0, 6553.5)), QStringLiteral("Please enter a number between 0 and 6553.5."));
}

// The dialog's conversions between device units and the units it shows, worked by hand.
void DdxRulesTest::displayUnits() {
  QCOMPARE(ToShownS(120000), 120u);
  QCOMPARE(ToShownS(1999), 1u);  // cut, not rounded
  QCOMPARE(ToShownS(999), 0u);
  // 4294967295 / 1000 = 4294967.295, which is cut to 4294967.
  QCOMPARE(ToShownS(4294967295u), 4294967u);
  QCOMPARE(ToShownMin(900000), 15u);
  // 119999 / 60000 = 1.99998, which is cut to 1 minute.
  QCOMPARE(ToShownMin(119999), 1u);
  // 4294967295 / 60000 = 71582.79, which is cut to 71582.
  QCOMPARE(ToShownMin(4294967295u), 71582u);
  // 4294967 × 1000 = 4294967000, which is still below 4294967295, so the largest shown seconds
  // value converts back without overflow.
  QCOMPARE(ToDeviceS(4294967), 4294967000u);
  QCOMPARE(ToDeviceS(65), 65000u);
  // 71582 × 60000 = 4294920000, which fits in 32 bits in the same way.
  QCOMPARE(ToDeviceMin(71582), 4294920000u);
  QCOMPARE(ToDeviceMin(15), 900000u);
}

// A field shows its value in a unit of its parameter's device unit, one that zalctl takes
// for the same parameter, so that what the dialog shows can be typed to zalctl as it is.
void DdxRulesTest::fieldUnits() {
  // For each field, its unit must name the parameter's device unit. Its symbol and factor must
  // also match one of the units that UnitsOf lists for that device unit. The parameter key labels
  // any failure.
  for (const ConfigField& f : ConfigFields()) {
    const ParameterInfo& p = f.Parameter();
    // The key is built from a pointer and a length, so it does not depend on a terminating NUL.
    const QString row = QString::fromUtf8(p.key.data(), qsizetype(p.key.size()));
    QVERIFY2(f.Unit().deviceUnit == p.unit, qPrintable(row));
    const auto taken = UnitsOf(p.unit);
    QVERIFY2(std::any_of(taken.begin(), taken.end(),
                         [&](const ValueUnit& u) { return u.symbol == f.Unit().symbol && u.devicePerUnit == f.Unit().devicePerUnit; }),
             qPrintable(row));
  }
}

// Each row maps tenths held on the device to the text the dialog shows. 65535 is the largest
// 16-bit value.
void DdxRulesTest::thresholdShown_data() {
  QTest::addColumn<int>("tenths");
  QTest::addColumn<QString>("shown");
  QTest::newRow("default") << 70 << "7";
  QTest::newRow("one decimal") << 115 << "11.5";
  QTest::newRow("largest") << 65535 << "6553.5";
  QTest::newRow("zero") << 0 << "0";
  QTest::newRow("one tenth") << 1 << "0.1";
  // 0.3 has no exact binary form, yet printing with 15 significant digits rounds it back to "0.3".
  QTest::newRow("three tenths, inexact in binary") << 3 << "0.3";
  QTest::newRow("seven point two") << 72 << "7.2";
}

void DdxRulesTest::thresholdShown() {
  QFETCH(int, tenths);
  QFETCH(QString, shown);
  // The cast keeps the table's int within the 16 bits that the device threshold holds.
  QCOMPARE(Q(ddx::FormatDouble(ToVolts(static_cast<std::uint16_t>(tenths)))), shown);
}

// Volts are converted to tenths by cutting, not rounding: 7.19 gives 71 and 0.09 gives 0. 0.3 and
// 0.7 have no exact binary form, and these rows check that the cut does not lose a tenth to that.
void DdxRulesTest::thresholdTaken_data() {
  QTest::addColumn<double>("volts");
  QTest::addColumn<int>("tenths");
  QTest::newRow("one decimal") << 7.2 << 72;
  QTest::newRow("decimals cut") << 7.19 << 71;
  QTest::newRow("three tenths") << 0.3 << 3;
  QTest::newRow("seven tenths") << 0.7 << 7;
  QTest::newRow("largest") << 6553.5 << 65535;
  QTest::newRow("zero") << 0.0 << 0;
  QTest::newRow("below a tenth") << 0.09 << 0;
}

void DdxRulesTest::thresholdTaken() {
  QFETCH(double, volts);
  QFETCH(int, tenths);
  QCOMPARE(int(ToTenths(volts)), tenths);
}

// Every threshold the device can hold survives being shown and read back: the dialog's
// conversion, shown with 15 digits, read, and converted back.
void DdxRulesTest::tenthsRoundTrip() {
  // All 65536 values of the 16-bit threshold are checked. Each is shown, read back and converted,
  // and must return to the same number of tenths.
  for (int tenths = 0; tenths <= 65535; ++tenths) {
    const auto t = static_cast<std::uint16_t>(tenths);
    const QString shown = Q(ddx::FormatDouble(ToVolts(t)));
    const std::optional<double> read = ddx::ParseDouble(QString(shown).toStdString());
    QVERIFY2(read, qPrintable(shown));
    const int back = int(ToTenths(*read));
    if (back != tenths) QFAIL(qPrintable(QStringLiteral("%1 tenths shown as %2 come back as %3").arg(tenths).arg(shown).arg(back)));
    // What a user types with one decimal gives that many tenths too.
    const QString typed = QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
    if (ToTenths(*ddx::ParseDouble(QString(typed).toStdString())) != std::uint32_t(tenths)) QFAIL(qPrintable(typed));
  }
}

// Each row lists files to create under a scratch directory, and the path that FindHelpFile must
// return, relative to that directory.
void DdxRulesTest::findHelpFile_data() {
  QTest::addColumn<QStringList>("files");
  QTest::addColumn<QString>("expected");  // relative to the scratch directory; empty: none
  QTest::newRow("beside the executable") << QStringList{"bin/ZalConfig.html"} << "bin/ZalConfig.html";
  QTest::newRow("installed") << QStringList{"share/zalconfig/ZalConfig.html"}
                             << "share/zalconfig/ZalConfig.html";
  QTest::newRow("beside wins") << QStringList{"bin/ZalConfig.html", "share/zalconfig/ZalConfig.html"}
                               << "bin/ZalConfig.html";
  QTest::newRow("missing") << QStringList{} << "";
  QTest::newRow("other name") << QStringList{"bin/Other.html"} << "";
  // A trailing slash makes the setup create a directory, so a directory named like the manual must
  // not count as found.
  QTest::newRow("directory of that name") << QStringList{"bin/ZalConfig.html/"} << "";
}

void DdxRulesTest::findHelpFile() {
  QFETCH(QStringList, files);
  QFETCH(QString, expected);
  QTemporaryDir dir;
  // bin is always created, so the directory of the executable path exists even in rows that create
  // no files; no ZalConfig file itself is ever written.
  QDir(dir.path()).mkpath("bin");
  for (const QString& f : files) {
    if (f.endsWith('/')) {
      QDir(dir.path()).mkpath(f);
      continue;
    }
    // Creates every parent directory, such as share/zalconfig, before writing the file.
    QDir(dir.path()).mkpath(QFileInfo(dir.filePath(f)).path());
    QFile file(dir.filePath(f));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html></html>");
  }
  // The manual is looked for from bin/ZalConfig: beside it in bin, then under share/zalconfig next
  // to bin. The "beside wins" row fixes that order when both exist.
  const auto found = FindHelpFile(dir.filePath("bin/ZalConfig").toStdString(), "ZalConfig.html");
  if (expected.isEmpty()) {
    QVERIFY(!found);
  } else {
    QVERIFY(found);
    // cleanPath puts the expected path in normalized form, so the row passes only if FindHelpFile
    // also returns a normalized path.
    QCOMPARE(Q(*found), QDir::cleanPath(dir.filePath(expected)));
  }
}

// Runs the tests under a QCoreApplication, since no widget is created.
QTEST_GUILESS_MAIN(DdxRulesTest)
#include "ddx_rules_test.moc"
