#include "plot/decimate.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tabulex::plot {
namespace {

// The extremes of the samples of one column so far.
struct Column {
  long long index = LLONG_MIN;
  double least = 0;
  double greatest = 0;
  size_t at_least = 0;
  size_t at_greatest = 0;

  void start(long long column, double value, size_t i) {
    index = column;
    least = greatest = value;
    at_least = at_greatest = i;
  }
  void take(double value, size_t i) {
    if (value < least) {
      least = value;
      at_least = i;
    } else if (value > greatest) {
      greatest = value;
      at_greatest = i;
    }
  }
  void flush(std::vector<PixelPoint>& out, double left, const Scale& y) const {
    if (index == LLONG_MIN) return;
    const double centre = left + static_cast<double>(index) + 0.5;
    const bool least_first = at_least <= at_greatest;
    out.push_back({centre, y(least_first ? least : greatest)});
    if (at_least != at_greatest) out.push_back({centre, y(least_first ? greatest : least)});
  }
};

}  // namespace

std::vector<PixelPoint> min_max_columns(const Series& series, const Scale& x, const Scale& y) {
  std::vector<PixelPoint> out;
  const double left = std::min(x.p_lo, x.p_hi);
  const double last_column = std::floor(std::abs(x.p_hi - x.p_lo));
  // The linear map worked out once: this loop runs over every sample of a record.
  const double per_unit = x.per_unit();
  const auto pixel = [&](double at) { return x.log ? x(at) : x.p_lo + (at - x.lo) * per_unit; };
  Column column;
  const size_t n = series.size();
  for (size_t i = 0; i < n; ++i) {
    const double value = series.y[i];
    const double at = series.x_at(i);
    if (!y.can_place(value) || !x.can_place(at)) continue;
    // A sample on the right end of the range belongs to the last column, not one past it.
    const double position = std::clamp(pixel(at) - left, 0.0, std::max(0.0, last_column - 1));
    const auto index = static_cast<long long>(position);
    if (index != column.index) {
      column.flush(out, left, y);
      column.start(index, value, i);
    } else {
      column.take(value, i);
    }
  }
  column.flush(out, left, y);
  return out;
}

}  // namespace tabulex::plot
