/*
 * Turns dialog units into pixels from the dialog font. DialogBaseUnits measures the average letter
 * width and the line height. ApplyLayoutDialogUnits walks every layout of a dialog, reads its
 * dynamic "dlu" properties and sets the margins and spacings in pixels: horizontal lengths at four
 * units to the width, vertical ones at eight to the height.
 */
#include "ui/dialog_units.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QLayout>
#include <QVariant>
#include <QWidget>

namespace zal {
namespace {

// A length of `dlu` units in pixels, with `base` pixels to `perBase` units.
int Pixels(double dlu, double base, double perBase) { return int(dlu * base / perBase + 0.5); }

}  // namespace

QSizeF DialogBaseUnits(const QFont& font) {
  const QFontMetricsF fm(font);
  // Averaging all 52 letters of both cases: an advance of 312 px gives 6 px per character.
  const double width =
      fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52.0;
  return {width, fm.height()};
}

void ApplyLayoutDialogUnits(QWidget* dialog) {
  const QSizeF base = DialogBaseUnits(dialog->font());
  // Rounded half up: 10 horizontal units at a width of 6 give int(10 * 6 / 4 + 0.5) = 15 px.
  const auto x = [&](double dlu) { return Pixels(dlu, base.width(), 4.0); };
  const auto y = [&](double dlu) { return Pixels(dlu, base.height(), 8.0); };
  for (QLayout* layout : dialog->findChildren<QLayout*>()) {
    if (const QVariant margins = layout->property("dluMargins"); margins.isValid()) {
      const QStringList sides = margins.toString().split(u' ', Qt::SkipEmptyParts);
      // A list of any count other than four uses its first number for every side; a missing or
      // non-numeric entry reads as 0.
      const auto side = [&](int i) { return sides.value(sides.size() == 4 ? i : 0).toDouble(); };
      layout->setContentsMargins(x(side(0)), y(side(1)), x(side(2)), y(side(3)));
    }
    if (const QVariant spacing = layout->property("dluSpacing"); spacing.isValid()) {
      const auto* box = qobject_cast<QBoxLayout*>(layout);
      // Only a left-to-right or right-to-left box spaces in horizontal units; vertical boxes,
      // grids and other layouts use vertical units.
      const bool across = box && (box->direction() == QBoxLayout::LeftToRight ||
                                  box->direction() == QBoxLayout::RightToLeft);
      layout->setSpacing(across ? x(spacing.toDouble()) : y(spacing.toDouble()));
    }
    // Set after dluSpacing, so a grid's own horizontal or vertical value overrides it on that
    // axis.
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
      if (const QVariant h = grid->property("dluHorizontalSpacing"); h.isValid())
        grid->setHorizontalSpacing(x(h.toDouble()));
      if (const QVariant v = grid->property("dluVerticalSpacing"); v.isValid())
        grid->setVerticalSpacing(y(v.toDouble()));
    }
  }
}

}  // namespace zal
