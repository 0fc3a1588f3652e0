#pragma once

#include <cmath>

namespace tabulex::plot {

// Maps values of an axis range onto pixels: `lo` to `pLo`, `hi` to `pHi` (a y axis runs from
// the bottom up, so there pLo > pHi), linearly or by the logarithm.
struct Scale {
  double lo = 0;
  double hi = 1;
  double pLo = 0;
  double pHi = 1;
  bool log = false;

  double operator()(double value) const {
    if (log) return pLo + (std::log10(value) - std::log10(lo)) * per_unit();
    return pLo + (value - lo) * per_unit();
  }
  // Pixels per unit of the value (per decade on a log scale).
  double per_unit() const {
    const double span = log ? std::log10(hi) - std::log10(lo) : hi - lo;
    return (pHi - pLo) / span;
  }
  // True for a value the scale can place: finite, and positive on a log scale.
  bool can_place(double value) const { return std::isfinite(value) && (!log || value > 0); }
};

}  // namespace tabulex::plot
