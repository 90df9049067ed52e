// The look of the progress window's bar: a sunken groove filled with separate blocks, as a
// segmented (not smooth) progress bar is drawn.
#pragma once

#include <QProxyStyle>

namespace zal {

/// Draws a horizontal progress bar's groove and blocks with plain rectangle fills: no
/// gradients, no anti-aliased lines, so that a step paints in well under a tenth of a
/// millisecond on this thread alone (the smooth bars of some styles hand their anti-aliased stripes
/// to Qt's painting threads, which a step then has to wait for). Everything else, a vertical or
/// busy bar included, is left to the application's style.
class CSegmentedBarStyle : public QProxyStyle {
 public:
  CSegmentedBarStyle() = default;

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget = nullptr) const override;

  /// The width of one block and the gap after it, in pixels.
  static constexpr int kBlockWidth = 8;
  static constexpr int kBlockGap = 2;
};

}  // namespace zal
