#pragma once

#include <cmath>

namespace tabulex::plot {

// Maps values of an axis range onto pixels: `lo` to `p_lo`, `hi` to `p_hi` (a y axis runs from
// the bottom up, so there p_lo > p_hi), linearly or by the logarithm.
struct Scale {
  double lo = 0;
  double hi = 1;
  double p_lo = 0;
  double p_hi = 1;
  bool log = false;

  double operator()(double value) const {
    if (log) return p_lo + (std::log10(value) - std::log10(lo)) * per_unit();
    return p_lo + (value - lo) * per_unit();
  }
  // Pixels per unit of the value (per decade on a log scale).
  double per_unit() const {
    const double span = log ? std::log10(hi) - std::log10(lo) : hi - lo;
    return (p_hi - p_lo) / span;
  }
  // True for a value the scale can place: finite, and positive on a log scale.
  bool can_place(double value) const { return std::isfinite(value) && (!log || value > 0); }
};

}  // namespace tabulex::plot
