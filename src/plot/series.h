#pragma once

#include <cstddef>
#include <span>

namespace tabulex::plot {

// Values to draw against x: either sampled at a fixed interval (x = x0 + i * dx, `x` empty) or
// at their own x (`x` as long as `y`, in increasing order).
struct Series {
  std::span<const double> y;
  std::span<const double> x;
  double x0 = 0;
  double dx = 1;

  size_t size() const { return x.empty() ? y.size() : std::min(x.size(), y.size()); }
  double x_at(size_t i) const { return x.empty() ? x0 + static_cast<double>(i) * dx : x[i]; }
};

}  // namespace tabulex::plot
