#include "framework/text_fit.h"

#include <algorithm>
#include <cmath>

namespace zal {

double TextFitFactor(const std::vector<TextRoom>& texts) {
  double factor = 1.0;
  for (const TextRoom& t : texts) {
    if (t.available <= 0 || t.needed <= t.available) continue;
    // Both edges of a control are rounded, which can take up to one pixel off its grown
    // width: the factor leaves that pixel over.
    factor = std::max(factor, (t.needed + 1.0) / t.available);
  }
  return factor;
}

int GrownEdge(double position, double factor) {
  return static_cast<int>(std::lround(position * factor));
}

}  // namespace zal
