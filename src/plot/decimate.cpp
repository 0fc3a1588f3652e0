#include "plot/decimate.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "plot/extremes.h"

namespace tabulex::plot {
namespace {

// The extremes of the samples of one column and where they came, first occurrence.
struct Column {
  long long index = LLONG_MIN;
  double least = 0;
  double greatest = 0;
  size_t atLeast = 0;
  size_t atGreatest = 0;

  void start(long long column, double value, size_t i) {
    index = column;
    least = greatest = value;
    atLeast = atGreatest = i;
  }
  void take(double value, size_t i) {
    if (value < least) {
      least = value;
      atLeast = i;
    } else if (value > greatest) {
      greatest = value;
      atGreatest = i;
    }
  }
  void flush(std::vector<PixelPoint>& out, double left, const Scale& y) const {
    if (index == LLONG_MIN) return;
    const double centre = left + static_cast<double>(index) + 0.5;
    const bool leastFirst = atLeast <= atGreatest;
    out.push_back({centre, y(leastFirst ? least : greatest)});
    if (atLeast != atGreatest) out.push_back({centre, y(leastFirst ? greatest : least)});
  }
};

// Maps a sample's x to its pixel column: whole pixels from the left end of the scale, a sample
// on the right end belonging to the last column, not one past it.
struct Columns {
  const Scale& x;
  double left, last, per_unit;

  explicit Columns(const Scale& scale)
      : x(scale),
        left(std::min(scale.pLo, scale.pHi)),
        last(std::max(0.0, std::floor(std::abs(scale.pHi - scale.pLo)) - 1)),
        per_unit(scale.per_unit()) {}

  long long of(double at) const {
    // The linear map worked out once: this runs for every sample of a record.
    const double pixel = x.log ? x(at) : x.pLo + (at - x.lo) * per_unit;
    return static_cast<long long>(std::clamp(pixel - left, 0.0, last));
  }
};

// Any series: sample by sample.
std::vector<PixelPoint> by_sample(const Series& series, const Columns& columns, const Scale& y) {
  std::vector<PixelPoint> out;
  Column column;
  const size_t n = series.size();
  for (size_t i = 0; i < n; ++i) {
    const double value = series.y[i];
    const double at = series.x_at(i);
    if (!y.can_place(value) || !columns.x.can_place(at)) continue;
    const long long index = columns.of(at);
    if (index != column.index) {
      column.flush(out, columns.left, y);
      column.start(index, value, i);
    } else {
      column.take(value, i);
    }
  }
  column.flush(out, columns.left, y);
  return out;
}

size_t first_index_of(std::span<const double> values, double value) {
  return static_cast<size_t>(std::find(values.begin(), values.end(), value) - values.begin());
}

// A series sampled at a fixed interval onto linear scales: column by column, each column's
// samples a contiguous run whose extremes are found without a branch per sample.
std::vector<PixelPoint> by_column(const Series& series, const Columns& columns, const Scale& y) {
  std::vector<PixelPoint> out;
  const size_t n = series.size();
  const auto column_of = [&](size_t i) { return columns.of(series.x_at(i)); };
  for (size_t i = 0; i < n;) {
    const long long c = column_of(i);
    // The first sample of the next column: estimated from the scale, then made exact.
    const double nextX =
        (columns.left + double(c + 1) - columns.x.pLo) / columns.per_unit + columns.x.lo;
    const double estimate = std::ceil((nextX - series.x0) / series.dx);
    size_t j = estimate <= double(i + 1) ? i + 1 : std::min(n, static_cast<size_t>(estimate));
    while (j > i + 1 && column_of(j - 1) != c) --j;
    while (j < n && column_of(j) == c) ++j;

    const std::span<const double> run = series.y.subspan(i, j - i);
    const Extremes e = extremes_of(run);
    if (!e.empty()) {
      Column column;
      column.start(c, e.least, i + first_index_of(run, e.least));
      column.greatest = e.greatest;
      column.atGreatest = i + first_index_of(run, e.greatest);
      column.flush(out, columns.left, y);
    }
    i = j;
  }
  return out;
}

}  // namespace

std::vector<PixelPoint> min_max_columns(const Series& series, const Scale& x, const Scale& y) {
  const Columns columns(x);
  const bool uniform = series.x.empty() && series.dx > 0 && std::isfinite(series.x0);
  if (uniform && !x.log && !y.log && columns.per_unit > 0) return by_column(series, columns, y);
  return by_sample(series, columns, y);
}

}  // namespace tabulex::plot
