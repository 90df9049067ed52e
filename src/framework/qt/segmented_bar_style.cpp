#include "framework/qt/segmented_bar_style.h"

#include <QPainter>
#include <QStyleOptionProgressBar>

namespace zal {

void CSegmentedBarStyle::drawControl(ControlElement element, const QStyleOption* option,
                                     QPainter* painter, const QWidget* widget) const {
  const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
  const bool mine = bar && (bar->state & QStyle::State_Horizontal) && bar->maximum > bar->minimum &&
                    (element == CE_ProgressBarGroove || element == CE_ProgressBarContents);
  if (!mine) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  const QPalette& pal = bar->palette;
  const QRect r = bar->rect;
  if (element == CE_ProgressBarGroove) {
    // A one-pixel sunken frame around the field's background.
    painter->fillRect(r, pal.base());
    painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), pal.dark());
    painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), pal.dark());
    painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), pal.light());
    painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), pal.light());
    return;
  }
  // The blocks: as many as the done part of the range covers, the last one cut at the end
  // of the groove; a full bar is filled to its end.
  const QRect inside = r.adjusted(2, 2, -2, -2);
  if (inside.isEmpty()) return;
  const qint64 range = qint64(bar->maximum) - bar->minimum;
  const qint64 done = qBound<qint64>(0, qint64(bar->progress) - bar->minimum, range);
  const int length = int(inside.width() * done / range);
  if (length <= 0) return;
  const bool fromRight = (bar->direction == Qt::RightToLeft) != bar->invertedAppearance;
  const int pitch = kBlockWidth + kBlockGap;
  for (int x = 0; x < length; x += pitch) {
    const int width = qMin(kBlockWidth, inside.width() - x);
    const int left = fromRight ? inside.right() + 1 - x - width : inside.left() + x;
    painter->fillRect(QRect(left, inside.top(), width, inside.height()), pal.highlight());
  }
}

}  // namespace zal
