/*
 * Builds the accessible description of a dialog's number field: finds the field by its control
 * name, formats its range, and prefixes the unit in words read from the field's unit label.
 */
#include "ui/accessible_names.h"

#include <QLabel>
#include <QWidget>

#include "ui/resource.h"

namespace zal {

QString UnitInWords(const QString& unitText) {
  static const struct {
    const char* text;
    const char* words;
  } kUnits[] = {{"[s]", "seconds"}, {"[ms]", "milliseconds"}, {"[min]", "minutes"}, {"[V]", "volts"}};
  for (const auto& unit : kUnits)
    if (unitText == QLatin1String(unit.text)) return QString::fromLatin1(unit.words);
  return {};
}

void DescribeField(QWidget* pDlg, int nIDC, double minVal, double maxVal) {
  QWidget* field = pDlg->findChild<QWidget*>(ControlName(nIDC));
  // A field the dialog does not have gets no description.
  if (!field) return;
  // 'g' with 15 digits gives 10 as "10" and 0.5 as "0.5", without trailing zeros.
  QString description = QStringLiteral("%1 to %2").arg(QString::number(minVal, 'g', 15),
                                                       QString::number(maxVal, 'g', 15));
  const auto* unit = pDlg->findChild<QLabel*>(QStringLiteral("IDC_STATIC_%1_UNIT").arg(nIDC));
  // An unknown unit text gives no words, so the description is the range alone.
  if (const QString words = unit ? UnitInWords(unit->text()) : QString(); !words.isEmpty())
    description = words + QStringLiteral(", ") + description;
  field->setAccessibleDescription(description);
}

}  // namespace zal
