#pragma once

// The band-limited reference of the response spectra, and the records they are measured on:
// shared by the accuracy test and the accuracy figures in bench/.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <vector>

#include "response/oscillator_step.h"

namespace tabulex::testing {

using Complex = std::complex<double>;

// In-place radix-2 FFT of a power-of-two length; `sign` -1 forward, +1 inverse (unscaled).
void fft(std::vector<Complex>& x, int sign) {
  const size_t n = x.size();
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(x[i], x[j]);
  }
  for (size_t len = 2; len <= n; len <<= 1) {
    const double angle = sign * 2 * std::numbers::pi / double(len);
    for (size_t start = 0; start < n; start += len) {
      for (size_t k = 0; k < len / 2; ++k) {
        const Complex w = std::polar(1.0, angle * double(k));
        const Complex a = x[start + k];
        const Complex b = x[start + k + len / 2] * w;
        x[start + k] = a + b;
        x[start + k + len / 2] = a - b;
      }
    }
  }
}

size_t power_of_two_at_least(size_t n) {
  size_t m = 1;
  while (m < n) m <<= 1;
  return m;
}

// Zero bins from `fraction` of the Nyquist frequency up; `x` has a power-of-two length.
std::vector<double> band_limited(const std::vector<double>& x, double fraction) {
  std::vector<Complex> spectrum(x.begin(), x.end());
  fft(spectrum, -1);
  const size_t n = spectrum.size();
  for (size_t k = 0; k <= n / 2; ++k) {
    if (double(k) >= fraction * double(n / 2)) {
      spectrum[k] = 0;
      spectrum[(n - k) % n] = 0;
    }
  }
  fft(spectrum, +1);
  std::vector<double> y(n);
  for (size_t i = 0; i < n; ++i) y[i] = spectrum[i].real() / double(n);
  return y;
}

// A broadband record band-limited to `fraction` of the Nyquist frequency (1: not filtered):
// pseudo-random samples under an envelope that rises and decays to rest, filtered in a padded
// frame and cut back to n.
std::vector<double> broadband_record(size_t n, double fraction = 0.8) {
  const size_t frame = power_of_two_at_least(2 * n);
  std::vector<double> x(frame, 0.0);
  uint64_t state = 12345;
  for (size_t i = 0; i < n; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const double uniform = double(state >> 11) / double(1ull << 53) - 0.5;
    const double t = double(i) / double(n);
    x[i] = 400 * uniform * std::pow(std::sin(std::numbers::pi * t), 2) * (1.5 - t);
  }
  std::vector<double> y = fraction < 1 ? band_limited(x, fraction) : x;
  y.resize(n);
  return y;
}

constexpr int kReferenceFactor = 32;

// The reference: the record zero-padded by `pad` samples at each end (at least), resampled by 32
// with ideal band-limited (FFT) interpolation, every oscillator stepped exactly on straight lines
// between those samples from rest at the padding's start, the maxima over the record's duration.
struct Reference {
  std::vector<double> fine;    // the resampled padded record
  size_t first = 0, last = 0;  // the record's first and last sample in `fine`
  double dt = 0;
};

Reference reference_record(const std::vector<double>& acc, double dt, size_t pad) {
  const size_t m = power_of_two_at_least(acc.size() + 2 * pad);
  const size_t offset = (m - acc.size()) / 2;
  std::vector<Complex> spectrum(m, 0.0);
  for (size_t i = 0; i < acc.size(); ++i) spectrum[offset + i] = acc[i];
  fft(spectrum, -1);
  const size_t big = m * kReferenceFactor;
  std::vector<Complex> wide(big, 0.0);
  for (size_t k = 0; k < m / 2; ++k) wide[k] = spectrum[k];
  for (size_t k = 1; k < m / 2; ++k) wide[big - k] = spectrum[m - k];
  wide[m / 2] = wide[big - m / 2] = spectrum[m / 2] / 2.0;
  fft(wide, +1);
  Reference r;
  r.fine.resize(big);
  for (size_t i = 0; i < big; ++i) r.fine[i] = wide[i].real() / double(m);
  r.first = offset * kReferenceFactor;
  r.last = (offset + acc.size() - 1) * kReferenceFactor;
  r.dt = dt / kReferenceFactor;
  return r;
}

struct Peaks {
  double sd = 0, sv = 0, sa = 0;
};

// Steps the oscillator from rest through the padding before the record, then takes the peaks
// over the record alone.
Peaks reference_peaks(const Reference& r, double period, double damping) {
  const OscillatorStep s = oscillator_step(period, damping, r.dt);
  double u = 0, v = 0;
  Peaks p;
  for (size_t i = 1; i <= r.last; ++i) {
    const double un = s.a11 * u + s.a12 * v + (s.b11 * r.fine[i - 1] + s.b12 * r.fine[i]);
    const double vn = s.a21 * u + s.a22 * v + (s.b21 * r.fine[i - 1] + s.b22 * r.fine[i]);
    u = un;
    v = vn;
    if (i < r.first) continue;
    p.sd = std::max(p.sd, std::fabs(u));
    p.sv = std::max(p.sv, std::fabs(v));
    p.sa = std::max(p.sa, std::fabs(s.stiffness * u + s.viscous * v));
  }
  return p;
}

// Periods evenly spaced in log from `shortest` to `longest` seconds.
std::vector<double> log_periods(double shortest, double longest, int count) {
  std::vector<double> periods;
  for (int i = 0; i < count; ++i) {
    periods.push_back(shortest * std::pow(longest / shortest, double(i) / (count - 1)));
  }
  return periods;
}

}  // namespace tabulex::testing
