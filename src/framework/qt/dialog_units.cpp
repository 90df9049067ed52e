/*
 * Measures a font's dialog base units: the mean advance of the 52 Latin letters, and the line
 * height.
 */
#include "framework/qt/dialog_units.h"

#include <QFontMetricsF>

namespace zal {

QSizeF DialogBaseUnits(const QFont& font) {
  const QFontMetricsF fm(font);
  const double width =
      fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
      52.0;
  return {width, fm.height()};
}

}  // namespace zal
