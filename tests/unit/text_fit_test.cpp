// The one rule both window-system backends grow a dialog by when its texts need more room
// than the template gives: the factor, and the edges placed by it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/text_fit.h"

namespace zal {
namespace {

struct FactorCase {
  std::string what;
  std::vector<TextRoom> texts;
  double factor;
};

TEST(TextFitFactor, IsOneWhereEverythingFitsElseTheWidestTextsWithAPixelForRounding) {
  const std::vector<FactorCase> cases = {
      {"no texts", {}, 1.0},
      {"every text fits, one exactly", {{50, 60}, {60, 60}, {0, 10}}, 1.0},
      {"one text 20 pixels too wide", {{120, 100}, {10, 100}}, 121.0 / 100},
      {"the widest need governs, not the first or the widest text",
       {{130, 120}, {90, 60}, {101, 100}},
       91.0 / 60},
      {"a control with no room is left out", {{30, 0}, {40, -5}, {11, 10}}, 12.0 / 10},
  };
  for (const FactorCase& c : cases) EXPECT_DOUBLE_EQ(TextFitFactor(c.texts), c.factor) << c.what;
}

// Controls of one row as a backend places them: edges in pixels of the font at hand, not
// whole numbers where a dialog unit is a fraction of a pixel.
struct Placed {
  double left, right;
  double needed;  ///< the width of the control's text
};

TEST(TextFitFactor, GrownControlsHoldTheirTextsAndThoseThatTouchStillTouch) {
  const std::vector<std::vector<Placed>> rows = {
      // Buttons side by side, each edge on a fraction of a pixel.
      {{10.5, 100.5, 97.2}, {100.5, 190.5, 60}, {190.5, 280.5, 89.9}},
      // A long label cut by many pixels beside a short one that fits.
      {{10.75, 252.25, 371.4}, {301.5, 314.25, 12}},
      // Texts a fraction of a pixel too wide, where rounding decides.
      {{0.4, 30.9, 30.6}, {30.9, 61.4, 30.5}, {61.4, 91.9, 30.51}},
  };
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::vector<TextRoom> texts;
    for (const Placed& p : rows[r]) texts.push_back({p.needed, p.right - p.left});
    const double factor = TextFitFactor(texts);
    EXPECT_GT(factor, 1.0) << "row " << r;
    for (std::size_t i = 0; i < rows[r].size(); ++i) {
      const Placed& p = rows[r][i];
      const int width = GrownEdge(p.right, factor) - GrownEdge(p.left, factor);
      EXPECT_GE(width, p.needed) << "row " << r << " control " << i << " grown by " << factor;
      if (i + 1 < rows[r].size() && rows[r][i + 1].left == p.right)
        EXPECT_EQ(GrownEdge(p.right, factor), GrownEdge(rows[r][i + 1].left, factor))
            << "row " << r;
    }
  }
}

}  // namespace
}  // namespace zal
