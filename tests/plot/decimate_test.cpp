#include "plot/decimate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace tabulex::plot {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A wavy trace of n values with sharp single-sample spikes placed among them.
std::vector<double> trace_with_spikes(size_t n, const std::map<size_t, double>& spikes) {
  std::vector<double> y(n);
  for (size_t i = 0; i < n; ++i)
    y[i] = std::sin(double(i) * 0.01) + 0.3 * std::sin(double(i) * 0.37);
  for (const auto& [at, value] : spikes) y[at] = value;
  return y;
}

bool has_y(const std::vector<PixelPoint>& points, double y) {
  return std::any_of(points.begin(), points.end(),
                     [&](const PixelPoint& p) { return std::abs(p.y - y) < 1e-9; });
}

TEST(MinMaxColumns, EverySpikeOfALongTraceSurvives) {
  const size_t n = 99999;
  const std::map<size_t, double> spikes = {
      {0, -7.5}, {12345, 9.25}, {12346, -8.0}, {54321, 11.5}, {99998, -6.25}};
  const std::vector<double> y = trace_with_spikes(n, spikes);
  const Series series{y, {}, 0.0, 0.005};
  const Scale xs{0, 500, 80, 680};  // 600 columns
  const Scale ys{-12, 12, 300, 0};
  const std::vector<PixelPoint> points = min_max_columns(series, xs, ys);

  EXPECT_LE(points.size(), 2u * 600);
  for (const auto& [at, value] : spikes) EXPECT_TRUE(has_y(points, ys(value))) << "spike " << at;
  // Column by column, the least and greatest value of its samples.
  std::map<long long, std::pair<double, double>> extremes;
  for (size_t i = 0; i < n; ++i) {
    const long long column = static_cast<long long>(xs(series.x_at(i)) - 80);
    auto [it, fresh] = extremes.try_emplace(column, y[i], y[i]);
    it->second.first = std::min(it->second.first, y[i]);
    it->second.second = std::max(it->second.second, y[i]);
  }
  for (const auto& [column, range] : extremes) {
    EXPECT_TRUE(has_y(points, ys(range.first))) << "least of column " << column;
    EXPECT_TRUE(has_y(points, ys(range.second))) << "greatest of column " << column;
  }
  for (const PixelPoint& p : points) {
    EXPECT_GE(p.x, 80);
    EXPECT_LE(p.x, 680);
  }
}

// A trace sampled at a fixed interval is read column by column; the same values at their own
// times are read sample by sample. Both give the same drawing, whatever the values hold.
TEST(MinMaxColumns, FixedIntervalAndOwnTimesGiveTheSameDrawing) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> y = trace_with_spikes(20011, {{3, 4.0}, {7777, -5.0}, {20010, 3.0}});
  for (size_t i : {0u, 5u, 900u, 901u, 902u, 15000u}) y[i] = kNaN;
  y[1234] = inf;
  y[1240] = -inf;
  for (size_t i = 3000; i < 3100; ++i) y[i] = kNaN;  // whole columns without a number
  y[4000] = y[4001] = 2.5;                           // equal extremes: the first one counts
  std::vector<double> t(y.size());
  for (size_t i = 0; i < t.size(); ++i) t[i] = 0.25 + double(i) * 0.02;
  for (const Scale& xs :
       {Scale{0, 420, 78, 744}, Scale{0.25, 400.43, 10, 17}, Scale{0, 1000, 0, 5000}}) {
    const Scale ys{-6, 6, 200, 10};
    const auto by_column = min_max_columns(Series{y, {}, 0.25, 0.02}, xs, ys);
    const auto by_sample = min_max_columns(Series{y, t}, xs, ys);
    ASSERT_EQ(by_column.size(), by_sample.size()) << xs.pLo << " " << xs.pHi;
    for (size_t k = 0; k < by_column.size(); ++k) {
      EXPECT_DOUBLE_EQ(by_column[k].x, by_sample[k].x) << k;
      EXPECT_DOUBLE_EQ(by_column[k].y, by_sample[k].y) << k;
    }
  }
}

TEST(MinMaxColumns, KeepsTheOrderOfTheExtremesWithinAColumn) {
  const std::vector<double> y = {0, 5, 1, -3, 2};  // greatest before least
  const Series series{y, {}, 0.0, 1.0};
  const std::vector<PixelPoint> points = min_max_columns(series, {0, 10, 0, 1}, {-5, 5, 10, 0});
  ASSERT_EQ(points.size(), 2u);
  EXPECT_DOUBLE_EQ(points[0].y, 0.0);  // y pixel of 5
  EXPECT_DOUBLE_EQ(points[1].y, 8.0);  // y pixel of -3
}

TEST(MinMaxColumns, FewSamplesAreAllKeptAndUnplaceableOnesLeftOut) {
  // Film pairs at their own times over 100 columns: each sample has its own column.
  const std::vector<double> t = {0, 0.5, 1.7, 2.0, 3.9, 7.0, 9.99};
  const std::vector<double> y = {1, -2, kNaN, 4, 0, -1, 2};
  const std::vector<PixelPoint> linear =
      min_max_columns(Series{y, t}, {0, 10, 0, 100}, {-5, 5, 100, 0});
  EXPECT_EQ(linear.size(), 6u);             // NaN left out
  EXPECT_DOUBLE_EQ(linear.back().x, 99.5);  // the last sample in the last column, not past it

  // On a log scale neither zero nor negative values have a place.
  const std::vector<PixelPoint> log =
      min_max_columns(Series{y, t}, {0, 10, 0, 100}, {0.1, 10, 100, 0, true});
  EXPECT_EQ(log.size(), 3u);
}

}  // namespace
}  // namespace tabulex::plot
