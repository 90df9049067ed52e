// Every dialog at the scale of the run (QT_SCALE_FACTOR, one CTest run per scale) with the
// default font and with a 14-point application font: each label's and button's text fits
// its widget, no two controls overlap, the dialog is drawn at the scale (its screenshot in
// device pixels, measured in the dialog units of its font as rendered there), and it keeps
// its template's size and proportions.
// One screenshot per dialog and case lands among the test artefacts.
#include <cmath>
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include "gui_support.h"
#include "dialogs/about_box.h"
#include "dialogs/com_setup_dialog.h"
#include "framework/qt/dialog_units.h"
#include "framework/message_box.h"
#include "framework/qt/message_box_hook.h"
#include "framework/translation.h"
#include "framework/ui_language.h"
#include "dialogs/transfer_dialog.h"

using namespace zal;
using namespace zal::test;

namespace {

constexpr int kWait = 20000;

// A text as drawn: the mnemonic's ampersand is not, "&&" is one ampersand.
QString Drawn(const QString& text) {
  QString out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && ++i == text.size()) break;
    out += text[i];
  }
  return out;
}

QString Where(const QWidget* w) {
  return QStringLiteral("%1 %2 \"%3\"")
      .arg(w->window()->objectName(), w->objectName(), w->property("text").toString());
}

// What does not fit in `window`, one line each; empty when everything does.
QStringList LayoutProblems(QWidget* window) {
  QStringList problems;
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (!label->isVisible() || label->text().isEmpty()) continue;
    const QFontMetrics fm(label->font());
    const QRect room = label->contentsRect();
    const QString text =
        label->textFormat() == Qt::PlainText ? label->text() : Drawn(label->text());
    // A wrapped label needs the height of its lines at its width; any other its one line.
    const QRect need = label->wordWrap() ? fm.boundingRect(QRect(0, 0, room.width(), 100000),
                                                           Qt::TextWordWrap, text)
                                         : QRect(0, 0, fm.horizontalAdvance(text), fm.height());
    if (need.width() > room.width() || need.height() > room.height())
      problems << QStringLiteral("%1: the text needs %2x%3, the label has %4x%5")
                      .arg(Where(label))
                      .arg(need.width())
                      .arg(need.height())
                      .arg(room.width())
                      .arg(room.height());
  }
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    if (!button->isVisible() || button->text().isEmpty()) continue;
    const QFontMetrics fm(button->font());
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
    const int width = fm.horizontalAdvance(Drawn(button->text()));
    if (width > room.width() || fm.height() > room.height())
      problems << QStringLiteral("%1: the text needs %2x%3, the button has %4x%5 inside")
                      .arg(Where(button))
                      .arg(width)
                      .arg(fm.height())
                      .arg(room.width())
                      .arg(room.height());
  }
  // The controls, in the window's coordinates: inside it, and none over another.
  QList<QWidget*> controls;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    const bool control = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                         qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                         qobject_cast<QProgressBar*>(w);
    // Parts of a control (a combo box's own line edit) are not controls of the dialog.
    if (control && w->isVisible() && !qobject_cast<QComboBox*>(w->parentWidget())) controls << w;
  }
  QList<QRect> rects;
  for (QWidget* w : controls) {
    const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    if (!window->rect().contains(r))
      problems << QStringLiteral("%1: at %2,%3 %4x%5, outside the window's %6x%7")
                      .arg(Where(w))
                      .arg(r.x())
                      .arg(r.y())
                      .arg(r.width())
                      .arg(r.height())
                      .arg(window->width())
                      .arg(window->height());
    rects << r;
  }
  for (int i = 0; i < controls.size(); ++i)
    for (int j = i + 1; j < controls.size(); ++j)
      if (rects[i].intersects(rects[j]))
        problems << QStringLiteral("%1 overlaps %2").arg(Where(controls[i]), Where(controls[j]));
  return problems;
}

// The run's scale and the case's font, for the screenshots' names.
QString g_caseName;

// The language of the run (ZAL_TEST_LANGUAGE, one CTest run each): empty for the English
// of the sources. Its texts are longer, so the dialogs grow beyond their templates' size,
// keeping their proportions.
QString RunLanguage() { return qEnvironmentVariable("ZAL_TEST_LANGUAGE"); }

// The template's size in pixels of `window`'s font: a horizontal dialog unit is a quarter
// of the font's average character width, a vertical one an eighth of its height.
QSizeF TemplatePixels(const QWidget* window, double dluWidth, double dluHeight) {
  const QFontMetricsF fm(window->font());
  const double baseX =
      fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
      52.0;
  return {dluWidth * baseX / 4.0, dluHeight * fm.height() / 8.0};
}

// The scale this run was started with.
double RunScale() {
  bool ok = false;
  const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
  return ok && scale > 0 ? scale : 1.0;
}

// What the scale changes: the window as drawn, in device pixels, and its font as rendered at
// that resolution (the font at the scale's multiple of its size). The screenshot has the
// window's size times the scale, and measured in the dialog units of the font as rendered
// there, the window is as large as in those of the font at 100 %. Font metrics come in whole
// pixels, so each of the two heights may be off by half a pixel: the tolerance is the sum of
// those halves relative to each height, a few per cent.
// `units`: the window's size in dialog units, as measured in device pixels.
void CheckScaledDrawing(QWidget* window, QSizeF& units) {
  const double scale = RunScale();
  const QPixmap shot = window->grab();
  QCOMPARE(shot.devicePixelRatio(), scale);
  QVERIFY2(std::abs(shot.width() - window->width() * scale) <= 1 &&
               std::abs(shot.height() - window->height() * scale) <= 1,
           qPrintable(QStringLiteral("%1 is %2x%3, its screenshot %4x%5 device pixels at %6")
                          .arg(window->objectName())
                          .arg(window->width())
                          .arg(window->height())
                          .arg(shot.width())
                          .arg(shot.height())
                          .arg(scale)));
  const QFont font = window->font();
  QFont rendered = font;
  rendered.setPointSizeF(font.pointSizeF() * scale);
  const QSizeF base = DialogBaseUnits(font);
  const QSizeF deviceBase = DialogBaseUnits(rendered);
  const double tolerance = 0.5 / base.height() + 0.5 / deviceBase.height();
  const QSizeF logicalUnits(window->width() * 4 / base.width(),
                            window->height() * 8 / base.height());
  const QSizeF deviceUnits(shot.width() * 4 / deviceBase.width(),
                           shot.height() * 8 / deviceBase.height());
  qInfo("%s: %.1fx%.1f dialog units, %.1fx%.1f in device pixels at %.2f (tolerance %.1f %%)",
        qPrintable(window->objectName()), logicalUnits.width(), logicalUnits.height(),
        deviceUnits.width(), deviceUnits.height(), scale, tolerance * 100);
  QVERIFY2(
      std::abs(deviceUnits.width() / logicalUnits.width() - 1) <= tolerance &&
          std::abs(deviceUnits.height() / logicalUnits.height() - 1) <= tolerance,
      qPrintable(QStringLiteral("%1 is %2x%3 dialog units in device pixels at %4, %5x%6 at 100 %")
                     .arg(window->objectName())
                     .arg(deviceUnits.width())
                     .arg(deviceUnits.height())
                     .arg(scale)
                     .arg(logicalUnits.width())
                     .arg(logicalUnits.height())));
  units = deviceUnits;
}

// Checks `window` as shown: every text fits, no control overlaps another, it is drawn at
// the run's scale, and its width and height keep the proportions of its template of
// `dluWidth` x `dluHeight` dialog units (0 x 0: it has none); then keeps its screenshot.
void CheckWindow(QWidget* window, double dluWidth, double dluHeight) {
  QVERIFY(window && window->isVisible());
  const QStringList problems = LayoutProblems(window);
  SaveScreenshot(window, g_caseName + "_" + window->objectName());
  QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
  QSizeF units;
  CheckScaledDrawing(window, units);
  if (dluWidth == 0) return;
  const QSizeF wanted = TemplatePixels(window, dluWidth, dluHeight);
  const double ratio = window->width() / double(window->height());
  const double wantedRatio = wanted.width() / wanted.height();
  qInfo("%s: %dx%d, the template %.0fx%.0f", qPrintable(window->objectName()), window->width(),
        window->height(), wanted.width(), wanted.height());
  QVERIFY2(ratio > wantedRatio * 0.8 && ratio < wantedRatio * 1.2,
           qPrintable(QStringLiteral("%1 is %2x%3, width to height %4; its template's is %5")
                          .arg(window->objectName())
                          .arg(window->width())
                          .arg(window->height())
                          .arg(ratio)
                          .arg(wantedRatio)));
  if (!RunLanguage().isEmpty()) return;
  // The size itself, which a proportion cannot tell: Qt's controls take their heights from
  // the style rather than from dialog units, so a window is within a fifth of its template;
  // one drawn at double size is far outside.
  QVERIFY2(std::abs(units.width() / dluWidth - 1) < 0.2 &&
               std::abs(units.height() / dluHeight - 1) < 0.2,
           qPrintable(QStringLiteral("%1 is %2x%3 dialog units; its template %4x%5")
                          .arg(window->objectName())
                          .arg(units.width())
                          .arg(units.height())
                          .arg(dluWidth)
                          .arg(dluHeight)));
}

}  // namespace

class LayoutScaleTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void initTestCase_data();
  void init();
  void cleanup();

  void mainDialog();
  void comSetup();
  void progressWindow();
  void aboutBox();
  void messageBox();

 private:
  QFont m_defaultFont;
};

void LayoutScaleTest::initTestCase() {
  const QString language = RunLanguage();
  if (language.isEmpty()) return;
  const std::optional<std::string> path =
      FindCatalogue(ZAL_BIN_DIR "/ZalConfig", "zalconfig", {language.toStdString()});
  Result<MessageCatalogue> catalogue =
      path ? MessageCatalogue::FromFile(*path) : BadInput("no catalogue");
  QVERIFY2(catalogue.ok(), qPrintable("no catalogue for " + language + " beside the program"));
  UseCatalogue(std::move(catalogue).value());
}

void LayoutScaleTest::initTestCase_data() {
  QTest::addColumn<int>("pointSize");  // 0: the default font
  QTest::newRow("default font") << 0;
  QTest::newRow("14 pt font") << 14;
}

void LayoutScaleTest::init() {
  QFETCH_GLOBAL(int, pointSize);
  m_defaultFont = QApplication::font();
  const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
  g_caseName = (RunLanguage().isEmpty() ? QString() : RunLanguage() + "_") +
               QStringLiteral("scale%1_%2")
                   .arg(scale.isEmpty() ? QByteArray("1") : scale,
                        pointSize > 0 ? QStringLiteral("font%1pt").arg(pointSize)
                                      : QStringLiteral("default_font"));
  if (pointSize > 0) {
    QFont font = m_defaultFont;
    font.setPointSize(pointSize);
    QApplication::setFont(font);
  }
}

void LayoutScaleTest::cleanup() {
  QApplication::setFont(m_defaultFont);
  CheckNothingLeftOver();
}

void LayoutScaleTest::mainDialog() {
  MainDialog m;
  QVERIFY(QTest::qWaitForWindowExposed(m.window()));
  CheckWindow(m.window(), 274, 231);
}

void LayoutScaleTest::comSetup() {
  MainDialog m;
  bool checked = false;
  WhenReady([] { return ActiveModal<CComSetupDialog>() != nullptr; },
            [&] {
              CComSetupDialog* setup = ActiveModal<CComSetupDialog>();
              // The template of 123 x 63 units has grown by the rows of the device behind the port:
              // 261 x 97 units in all.
              CheckWindow(W(setup), 261, 97);
              checked = true;
              W(setup)->reject();
            });
  m.dlg.OnComSetup();
  QVERIFY(checked);
}

void LayoutScaleTest::progressWindow() {
  MainDialog m;
  CTransferDialog dlg(&m.dlg);
  dlg.Create(CTransferDialog::IDD);
  dlg.CenterWindow();
  dlg.ShowWindow(SW_SHOW);
  QVERIFY(QTest::qWaitForWindowExposed(W(&dlg)));
  CheckWindow(W(&dlg), 186, 47);
}

void LayoutScaleTest::aboutBox() {
  MainDialog m;
  bool checked = false;
  WhenReady([] { return ActiveModal<CAboutBox>() != nullptr; },
            [&] {
              CAboutBox* about = ActiveModal<CAboutBox>();
              CheckWindow(W(about), 235, 55);
              checked = true;
              W(about)->reject();
            });
  m.dlg.OnSysCommand(IDM_ABOUTBOX, 0);
  QVERIFY(checked);
}

void LayoutScaleTest::messageBox() {
  MainDialog m;
  // The longest prompt the program shows, in a box that is shown for the check.
  const MessageBoxRecorder answered;  // and back to answering unexpected boxes afterwards
  bool checked = false;
  SetMessageBoxHook([&](QMessageBox& box) {
    box.show();
    if (QTest::qWaitForWindowExposed(&box)) {
      box.setObjectName(QStringLiteral("MessageBox"));
      CheckWindow(&box, 0, 0);  // a message box has no template
      checked = true;
    }
    box.hide();
    return IDOK;
  });
  AfxMessageBox("Please enter an integer between 10 and 6000.", MB_ICONEXCLAMATION);
  QVERIFY(checked);
}

QTEST_MAIN(LayoutScaleTest)
#include "layout_scale_test.moc"
