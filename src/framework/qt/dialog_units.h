// Dialog units, in which the templates give positions and sizes: a horizontal unit is a
// quarter of the dialog font's average character width, a vertical unit an eighth of its
// height, so that a dialog keeps its proportions in any font and at any scale.
#pragma once

#include <QSizeF>

class QFont;

namespace zal {

/// The average character width and the height of `font`, in pixels: four horizontal and
/// eight vertical dialog units.
QSizeF DialogBaseUnits(const QFont& font);

}  // namespace zal
