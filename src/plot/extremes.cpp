#include "plot/extremes.h"

#include <cmath>

namespace tabulex::plot {
namespace {

Extremes filtered(std::span<const double> values, bool positive_only) {
  Extremes e;
  for (const double v : values) {
    if (!std::isfinite(v) || (positive_only && v <= 0)) continue;
    if (v < e.least) e.least = v;
    if (v > e.greatest) e.greatest = v;
  }
  return e;
}

}  // namespace

Extremes extremes_of(std::span<const double> values, bool positive_only) {
  if (positive_only) return filtered(values, true);
  // A comparison with a value that is no number is false, so such values leave both as they are.
  Extremes e;
  for (const double v : values) {
    e.least = v < e.least ? v : e.least;
    e.greatest = v > e.greatest ? v : e.greatest;
  }
  // An infinite value was taken: look again, passing over it.
  if (std::isinf(e.least) && e.least < 0) return filtered(values, false);
  if (std::isinf(e.greatest) && e.greatest > 0) return filtered(values, false);
  return e;
}

}  // namespace tabulex::plot
