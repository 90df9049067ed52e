// The framework's rules for number fields, and where the manual is looked for: pure
// functions, checked without widgets.
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

#include "ui/ddx_rules.h"
#include "ui/help.h"

using namespace zal;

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
  void tenthsRoundTrip();
  void findHelpFile_data();
  void findHelpFile();
};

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
  QTest::newRow("junk within 31") << "1" + QString(29, ' ') + "x" << std::optional<int>();
}

void DdxRulesTest::parseInt() {
  QFETCH(QString, text);
  QFETCH(std::optional<int>, expected);
  QCOMPARE(ddx::ParseInt(text), expected);
}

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
  QTest::newRow("largest") << "4294967295" << R(4294967295u);
  QTest::newRow("beyond 32 bits") << "4294967296" << R();
  QTest::newRow("far beyond") << "99999999999999999999" << R();
  QTest::newRow("long zeros cut at 31") << QString(31, '0') + "5" << R(0);
}

void DdxRulesTest::parseDWord() {
  QFETCH(QString, text);
  QFETCH(std::optional<std::uint32_t>, expected);
  QCOMPARE(ddx::ParseDWord(text), expected);
}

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
  QTest::newRow("inf") << "inf" << R();
  QTest::newRow("nan") << "nan" << R();
  QTest::newRow("hex float") << "0x1p3" << R();
  QTest::newRow("overflow") << "1e400" << R();
}

void DdxRulesTest::parseDouble() {
  QFETCH(QString, text);
  QFETCH(std::optional<double>, expected);
  QCOMPARE(ddx::ParseDouble(text), expected);
}

void DdxRulesTest::formatDouble_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<QString>("text");
  QTest::newRow("whole") << 70 * 0.1 << "7";
  QTest::newRow("one decimal") << 115 * 0.1 << "11.5";
  QTest::newRow("largest") << 65535 * 0.1 << "6553.5";
  QTest::newRow("zero") << 0.0 << "0";
  QTest::newRow("typed decimals kept") << 7.19 << "7.19";
  QTest::newRow("fifteen digits") << 1.0 / 3.0 << "0.333333333333333";
}

void DdxRulesTest::formatDouble() {
  QFETCH(double, value);
  QFETCH(QString, text);
  QCOMPARE(ddx::FormatDouble(value), text);
}

void DdxRulesTest::prompts() {
  QCOMPARE(ddx::PromptDWordRange(10, 6000), QStringLiteral("Please enter an integer between 10 and 6000."));
  QCOMPARE(ddx::PromptDWordRange(0, 4294967), QStringLiteral("Please enter an integer between 0 and 4294967."));
  QCOMPARE(ddx::PromptDoubleRange(0.0, 6553.5), QStringLiteral("Please enter a number between 0 and 6553.5."));
}

// Every threshold the device can hold survives being shown and read back, as the dialog
// does it: tenths * 0.1, shown with 15 digits, read, * 10 and truncated.
void DdxRulesTest::tenthsRoundTrip() {
  for (int tenths = 0; tenths <= 65535; ++tenths) {
    const QString shown = ddx::FormatDouble(tenths * 0.1);
    const std::optional<double> read = ddx::ParseDouble(shown);
    QVERIFY2(read, qPrintable(shown));
    const int back = static_cast<int>(*read * 10.0);
    if (back != tenths) QFAIL(qPrintable(QStringLiteral("%1 tenths shown as %2 come back as %3").arg(tenths).arg(shown).arg(back)));
    // What a user types with one decimal gives that many tenths too.
    const QString typed = QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
    if (int(*ddx::ParseDouble(typed) * 10.0) != tenths) QFAIL(qPrintable(typed));
  }
}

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
  QTest::newRow("directory of that name") << QStringList{"bin/ZalConfig.html/"} << "";
}

void DdxRulesTest::findHelpFile() {
  QFETCH(QStringList, files);
  QFETCH(QString, expected);
  QTemporaryDir dir;
  QDir(dir.path()).mkpath("bin");
  for (const QString& f : files) {
    if (f.endsWith('/')) {
      QDir(dir.path()).mkpath(f);
      continue;
    }
    QDir(dir.path()).mkpath(QFileInfo(dir.filePath(f)).path());
    QFile file(dir.filePath(f));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html></html>");
  }
  const auto found = FindHelpFile(dir.filePath("bin/ZalConfig"), "ZalConfig.html");
  if (expected.isEmpty()) {
    QVERIFY(!found);
  } else {
    QVERIFY(found);
    QCOMPARE(*found, QDir::cleanPath(dir.filePath(expected)));
  }
}

QTEST_GUILESS_MAIN(DdxRulesTest)
#include "ddx_rules_test.moc"
