#include "response/band_limited.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <unsupported/Eigen/FFT>

#include "response/transform_length.h"

namespace tabulex {
namespace {

// The transform's tables for a length, kept for the next channel, most often of the same length.
Eigen::FFT<double>& transform(size_t length, bool wide) {
  thread_local size_t lengths[2] = {0, 0};
  thread_local std::optional<Eigen::FFT<double>> transforms[2];
  if (lengths[wide] != length) {
    transforms[wide].emplace();
    transforms[wide]->SetFlag(Eigen::FFT<double>::HalfSpectrum);
    lengths[wide] = length;
  }
  return *transforms[wide];
}

}  // namespace

int step_factor(double period, double dt) {
  const double needed = kStepsPerPeriod * dt / period;
  // A period of a whole number of intervals, give or take the rounding of its decimal digits,
  // needs no larger factor than the exact quotient.
  constexpr double kSlack = 1e-9;
  if (!(needed < kMostStepFactor)) return kMostStepFactor;
  return std::max(kLeastStepFactor, static_cast<int>(std::ceil(needed - kSlack)));
}

bool steps_in_pairs(double period, double dt) {
  return step_factor(period, dt) == 2 && period >= kPairedIntervals * dt;
}

BandLimitedRecord::BandLimitedRecord(std::span<const double> samples, double dt,
                                     double longest_period)
    : samples_(samples.begin(), samples.end()) {
  const size_t n = samples.size();
  if (n < 2) return;
  // Padding longer than the record itself changes nothing that matters: the record's own
  // length keeps its end from wrapping round onto its start.
  const double periods = std::ceil(longest_period / dt);
  const size_t pad = periods < double(n) ? size_t(std::max(periods, 1.0)) : n;
  frame_ = transform_length(n + 2 * pad);
  offset_ = (frame_ - n) / 2;
  std::vector<double> padded(frame_, 0.0);
  std::copy(samples.begin(), samples.end(), padded.begin() + long(offset_));
  transform(frame_, false).fwd(spectrum_, padded);
  spectrum_.resize(frame_ / 2 + 1);
}

std::vector<double> BandLimitedRecord::stepped(int factor) const {
  std::vector<double> out;
  stepped(factor, out);
  return out;
}

void BandLimitedRecord::stepped(int factor, std::vector<double>& out) const {
  if (frame_ == 0) {
    out = samples_;
    return;
  }
  const size_t f = size_t(factor), wide = frame_ * f;
  // Kept from call to call: a fresh page of memory costs more than the values put in it.
  thread_local std::vector<std::complex<double>> spectrum;
  thread_local std::vector<double> fine;
  spectrum.assign(wide / 2 + 1, 0.0);
  // The inverse transform divides by its own length, the padded frame's is wanted.
  const double scale = double(factor);
  for (size_t k = 0; k <= frame_ / 2; ++k) {
    const double x = std::numbers::pi * double(k) / double(wide);
    const double sinc = k == 0 ? 1 : std::sin(x) / x;
    spectrum[k] = spectrum_[k] * (scale / (sinc * sinc));
  }
  // The frame's Nyquist bin stands for a cosine, shared between its frequency and its mirror.
  if (factor > 1) spectrum[frame_ / 2] *= 0.5;
  transform(wide, true).inv(fine, spectrum, long(wide));
  const size_t first = offset_ * f, count = (samples_.size() - 1) * f + 1;
  out.assign(fine.begin() + long(first), fine.begin() + long(first + count));
}

}  // namespace tabulex
