// Dialog units, in which the templates give their sizes and gaps: a horizontal unit is a
// quarter of the dialog font's average character width, a vertical unit an eighth of its
// height, so that a dialog keeps its proportions in any font and at any scale.
#pragma once

#include <QSizeF>

class QFont;
class QWidget;

namespace zal {

/// The average character width and the height of `font`, in pixels: four horizontal and
/// eight vertical dialog units.
QSizeF DialogBaseUnits(const QFont& font);

/// Sets the margins and spacings of `dialog`'s layouts that its template gives in dialog
/// units, as dynamic properties of the layouts: "dluMargins" (one number for all four
/// sides, or "left top right bottom"), "dluSpacing" (a box layout's, along its direction),
/// "dluHorizontalSpacing" and "dluVerticalSpacing" (a grid's).
void ApplyLayoutDialogUnits(QWidget* dialog);

}  // namespace zal
