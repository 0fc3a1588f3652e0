#include "plot/extremes.h"

#include <algorithm>
#include <cmath>

namespace tabulex::plot {
namespace {

Extremes filtered(std::span<const double> values, bool positiveOnly) {
  Extremes e;
  for (const double v : values) {
    if (!std::isfinite(v) || (positiveOnly && v <= 0)) continue;
    if (v < e.least) e.least = v;
    if (v > e.greatest) e.greatest = v;
  }
  return e;
}

}  // namespace

Extremes extremes_of(std::span<const double> values, bool positiveOnly) {
  if (positiveOnly) return filtered(values, true);
  // A comparison with a value that is no number is false, so such values leave both as they are.
  // Four lanes side by side, so that each comparison need not wait for the one before.
  constexpr size_t kLanes = 4;
  Extremes lane[kLanes];
  const double* v = values.data();
  const size_t n = values.size();
  size_t i = 0;
  for (; i + kLanes <= n; i += kLanes) {
    for (size_t k = 0; k < kLanes; ++k) {
      lane[k].least = v[i + k] < lane[k].least ? v[i + k] : lane[k].least;
      lane[k].greatest = v[i + k] > lane[k].greatest ? v[i + k] : lane[k].greatest;
    }
  }
  for (; i < n; ++i) {
    lane[0].least = v[i] < lane[0].least ? v[i] : lane[0].least;
    lane[0].greatest = v[i] > lane[0].greatest ? v[i] : lane[0].greatest;
  }
  Extremes e;
  for (const Extremes& l : lane) {
    e.least = std::min(e.least, l.least);
    e.greatest = std::max(e.greatest, l.greatest);
  }
  // An infinite value was taken: look again, passing over it.
  if (std::isinf(e.least) && e.least < 0) return filtered(values, false);
  if (std::isinf(e.greatest) && e.greatest > 0) return filtered(values, false);
  return e;
}

}  // namespace tabulex::plot
