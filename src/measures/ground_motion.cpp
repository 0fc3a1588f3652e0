/*
 * Reduces an acceleration record, or a spectrum, to single measures of ground motion.
 * acceleration_measures makes one pass that finds the peak and builds the running integral of the
 * squared acceleration, then takes the Arias intensity from its last entry and the durations from
 * where it crosses fractions of that entry. spectrum_intensity integrates piecewise linear values
 * over a fixed range of periods.
 */
#include "measures/ground_motion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace tabulex {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The first instant at which the running integral `husid` (one entry per sample) reaches
// `level`, interpolated linearly between samples.
double time_reaching(const std::vector<double>& husid, double level, double dt) {
  // The search needs `husid` never to fall, which sums of squares ensure for a positive `dt`. It
  // gives husid[i - 1] < level <= husid[i], so `rise` is above zero: for {0, 1, 3}, level 2 and dt
  // 0.01, i is 2 and the time is (1 + 0.5) * 0.01 = 0.015 s.
  const auto at = std::lower_bound(husid.begin(), husid.end(), level);
  if (at == husid.end()) return kNaN;
  const size_t i = size_t(at - husid.begin());
  if (i == 0) return 0;
  const double rise = husid[i] - husid[i - 1];
  return (double(i - 1) + (level - husid[i - 1]) / rise) * dt;
}

// The value of the piecewise linear function through (periods, values) at `t`.
double interpolated(std::span<const double> periods, std::span<const double> values, double t) {
  // The first period beyond `t`, so the divisor below is not zero even where a period is repeated.
  const size_t i = size_t(std::upper_bound(periods.begin(), periods.end(), t) - periods.begin());
  if (i == 0) return values[0];
  if (i == periods.size()) return values.back();
  const double f = (t - periods[i - 1]) / (periods[i] - periods[i - 1]);
  return values[i - 1] + f * (values[i] - values[i - 1]);
}

}  // namespace

double peak_value(std::span<const double> values) {
  double peak = 0;
  for (double v : values) peak = std::max(peak, std::fabs(v));
  return peak;
}

AccelerationMeasures acceleration_measures(std::span<const double> acc, double dt) {
  AccelerationMeasures m;
  std::vector<double> husid(acc.size(), 0.0);
  for (size_t i = 0; i < acc.size(); ++i) {
    if (std::fabs(acc[i]) > m.pga) {
      m.pga = std::fabs(acc[i]);
      m.pga_time = double(i) * dt;
    }
    if (i > 0) {
      husid[i] = husid[i - 1] + 0.5 * dt * (acc[i - 1] * acc[i - 1] + acc[i] * acc[i]);
      m.cav += 0.5 * dt * (std::fabs(acc[i - 1]) + std::fabs(acc[i]));
    }
  }
  const double whole = husid.empty() ? 0 : husid.back();
  m.arias = std::numbers::pi / (2 * kGravity) * whole;
  // A single sample has no interval to integrate, so its durations are NaN even when its peak is
  // not zero.
  if (whole > 0) {
    const double t5 = time_reaching(husid, 0.05 * whole, dt);
    m.d5_75 = time_reaching(husid, 0.75 * whole, dt) - t5;
    m.d5_95 = time_reaching(husid, 0.95 * whole, dt) - t5;
  } else {
    m.d5_75 = m.d5_95 = kNaN;
  }
  return m;
}

double spectrum_intensity(std::span<const double> periods, std::span<const double> psv) {
  constexpr double kFrom = 0.1, kTo = 2.5;
  if (periods.empty() || periods.front() > kFrom || periods.back() < kTo) return kNaN;
  // The integrand's corners: both ends and every period strictly between them.
  std::vector<double> t = {kFrom};
  std::vector<double> y = {interpolated(periods, psv, kFrom)};
  for (size_t i = 0; i < periods.size(); ++i) {
    // A period equal to either bound is left out here because the ends are added separately.
    if (periods[i] > kFrom && periods[i] < kTo) {
      t.push_back(periods[i]);
      y.push_back(psv[i]);
    }
  }
  t.push_back(kTo);
  y.push_back(interpolated(periods, psv, kTo));
  double sum = 0;
  for (size_t i = 1; i < t.size(); ++i) sum += 0.5 * (t[i] - t[i - 1]) * (y[i] + y[i - 1]);
  return sum;
}

}  // namespace tabulex
