// The one rule by which a dialog makes room for its texts, on every window system: where a
// label's or a button's text needs more room than the template gives it in the font and
// at the scale at hand, the whole dialog and every control grow by one factor, the one that
// makes the widest text fit, so that the dialog keeps its proportions.
#pragma once

#include <vector>

namespace zal {

/// A text and its control, in pixels of the same font and scale: the width (or, for a text
/// that wraps, the height) the text needs and the one its control gives it.
struct TextRoom {
  double needed;
  double available;
};

/// The factor by which a dialog grows so that every text of `texts` fits once each edge is
/// placed by GrownEdge: 1 where every text fits already. A control with no room at all
/// (`available` not above 0) is left out: no factor can make it fit.
double TextFitFactor(const std::vector<TextRoom>& texts);

/// Where an edge at `position` pixels lies once the dialog has grown by `factor`. Edges are
/// rounded, not sizes, so that controls that touch in the template still touch.
int GrownEdge(double position, double factor);

}  // namespace zal
