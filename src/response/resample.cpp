#include "response/resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tabulex {
namespace {

// The interpolating kernel: sin(pi x) / (pi x) under a Kaiser window reaching 16 samples to each
// side. With beta 8 its ripple is about 1e-4 and it passes the record flat to about 0.42 of the
// sampling rate (0.84 of the Nyquist frequency).
constexpr int kHalfWidth = 16;
constexpr double kKaiserBeta = 8;

double windowed_sinc(double x) {
  const double r = x / kHalfWidth;
  if (std::fabs(r) >= 1) return 0;
  const double window = std::cyl_bessel_i(0.0, kKaiserBeta * std::sqrt(1 - r * r)) /
                        std::cyl_bessel_i(0.0, kKaiserBeta);
  const double px = std::numbers::pi * x;
  return (x == 0 ? 1 : std::sin(px) / px) * window;
}

// Weights of samples k - kHalfWidth + 1 ... k + kHalfWidth for the value at k + fraction, scaled
// to sum to 1 so a constant record stays constant.
std::vector<double> taps(double fraction) {
  std::vector<double> weights(2 * kHalfWidth);
  double sum = 0;
  for (int j = 0; j < 2 * kHalfWidth; ++j) {
    weights[size_t(j)] = windowed_sinc(fraction - (j - kHalfWidth + 1));
    sum += weights[size_t(j)];
  }
  for (double& w : weights) w /= sum;
  return weights;
}

// The value at k + fraction from the samples around k, 0 outside the record.
double interpolate(std::span<const double> x, size_t k, const std::vector<double>& weights) {
  const long first = long(k) - kHalfWidth + 1;
  double sum = 0;
  if (first >= 0 && first + 2 * kHalfWidth <= long(x.size())) {
    const double* p = x.data() + first;
    for (int j = 0; j < 2 * kHalfWidth; ++j) sum += weights[size_t(j)] * p[j];
    return sum;
  }
  for (int j = 0; j < 2 * kHalfWidth; ++j) {
    const long i = first + j;
    if (i >= 0 && i < long(x.size())) sum += weights[size_t(j)] * x[size_t(i)];
  }
  return sum;
}

}  // namespace

int resampling_factor(double period, double dt) {
  const double needed = kIntervalsPerPeriod * dt / period;
  // A period of a whole number of intervals, give or take the rounding of its decimal digits,
  // needs no larger factor than the exact quotient.
  constexpr double kSlack = 1e-9;
  if (!(needed < kMostFactor)) return kMostFactor;
  return std::max(kMinimumFactor, static_cast<int>(std::ceil(needed - kSlack)));
}

std::vector<double> line_compensated(std::span<const double> samples) {
  const size_t n = samples.size();
  std::vector<double> out(n);
  constexpr double kTwelfth = 1.0 / 12;
  for (size_t k = 0; k < n; ++k) {
    const double before = k > 0 ? samples[k - 1] : 0;
    const double after = k + 1 < n ? samples[k + 1] : 0;
    out[k] = samples[k] + kTwelfth * ((samples[k] - before) + (samples[k] - after));
  }
  return out;
}

std::vector<double> upsample(std::span<const double> samples, int factor) {
  if (factor <= 1 || samples.size() < 2) return {samples.begin(), samples.end()};
  std::vector<std::vector<double>> phases;
  for (int m = 1; m < factor; ++m) phases.push_back(taps(double(m) / factor));
  std::vector<double> out((samples.size() - 1) * size_t(factor) + 1);
  for (size_t k = 0; k + 1 < samples.size(); ++k) {
    double* block = out.data() + k * size_t(factor);
    block[0] = samples[k];
    for (int m = 1; m < factor; ++m) block[m] = interpolate(samples, k, phases[size_t(m - 1)]);
  }
  out.back() = samples.back();
  return out;
}

}  // namespace tabulex
