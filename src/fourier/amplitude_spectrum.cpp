#include "fourier/amplitude_spectrum.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <unsupported/Eigen/FFT>

#include "response/transform_length.h"

namespace tabulex::fourier {
namespace {

using Complex = std::complex<double>;

// The interpolating kernel between bins: sin(pi x) / (pi x) under a Kaiser window reaching 16
// bins to each side (beta 8). It passes what lies within 0.84 of the transform's half-length of
// the middle sample flat to about 1e-4, and the padded record lies within two thirds of it.
constexpr int kHalfWidth = 16;
constexpr double kKaiserBeta = 8;

// The modified Bessel function I0 by its power series, sum ((x/2)^k / k!)^2: for x up to
// kKaiserBeta its terms fall below 1e-17 of the sum within 30 terms.
double bessel_i0(double x) {
  const double q = x * x / 4;
  double term = 1, sum = 1;
  for (int k = 1; k < 30; ++k) {
    term *= q / (double(k) * double(k));
    sum += term;
  }
  return sum;
}

double windowed_sinc(double x) {
  const double r = x / kHalfWidth;
  if (std::fabs(r) >= 1) return 0;
  static const double kPeak = bessel_i0(kKaiserBeta);
  const double window = bessel_i0(kKaiserBeta * std::sqrt(1 - r * r)) / kPeak;
  const double px = std::numbers::pi * x;
  return (x == 0 ? 1 : std::sin(px) / px) * window;
}

// Bin k of the whole periodic transform of length `m` from its first half: a real record's
// transform at -k is the conjugate of that at k.
Complex bin(const std::vector<Complex>& half, long k, long m) {
  long j = ((k % m) + m) % m;
  return j <= m / 2 ? half[size_t(j)] : std::conj(half[size_t(m - j)]);
}

// The transform at the fractional bin `nu`.
Complex interpolated(const std::vector<Complex>& half, double nu, long m) {
  const double floor = std::floor(nu);
  const long k0 = long(floor);
  if (nu == floor) return bin(half, k0, m);
  Complex sum = 0;
  double weights = 0;
  for (long k = k0 - kHalfWidth + 1; k <= k0 + kHalfWidth; ++k) {
    const double w = windowed_sinc(nu - double(k));
    sum += w * bin(half, k, m);
    weights += w;
  }
  return sum / weights;
}

// Frequencies gathered for the smoothing: per cell the amplitudes' sum, how many, and the
// mean log10 of their frequencies with the sine and cosine of b times it.
struct Cells {
  std::vector<double> logf, sum, count, sinb, cosb;
};

constexpr double kCellWidth = 1e-3;  // decades

Cells gather(std::span<const double> frequencies, std::span<const double> amplitudes, double b) {
  Cells cells;
  // Frequencies increase: each cell takes the frequencies from its first up to the next cell's
  // edge, so a log is taken per cell, not per frequency.
  for (size_t i = 0; i < frequencies.size();) {
    const double cell = std::floor(std::log10(frequencies[i]) / kCellWidth);
    const double edge = std::pow(10.0, (cell + 1) * kCellWidth);
    double sumF = 0, sumA = 0, count = 0;
    do {
      sumF += frequencies[i];
      sumA += amplitudes[i];
      count += 1;
      ++i;
    } while (i < frequencies.size() && frequencies[i] < edge);
    // The log of the mean frequency: within a thousandth of a decade it differs from the mean
    // log by under 1e-7 of a decade.
    const double l = std::log10(sumF / count);
    cells.logf.push_back(l);
    cells.sum.push_back(sumA);
    cells.count.push_back(count);
    cells.sinb.push_back(std::sin(b * l));
    cells.cosb.push_back(std::cos(b * l));
  }
  return cells;
}

// Beyond this many decades from its centre the window is below 1 / b^4, 4e-7 of its peak for
// b = 40, and is left out.
constexpr double kReach = 1;

}  // namespace

size_t padded_length(size_t n) { return transform_length(n + (n + 1) / 2); }

std::vector<Complex> half_spectrum(std::span<const double> samples) {
  const size_t m = padded_length(samples.size());
  const size_t c = samples.size() / 2;
  // Kept from channel to channel: a fresh page of memory costs more than the values in it.
  thread_local std::vector<double> padded;
  padded.assign(m, 0.0);
  std::copy(samples.begin() + long(c), samples.end(), padded.begin());
  std::copy(samples.begin(), samples.begin() + long(c), padded.end() - long(c));
  // The transform's tables are kept for the length of the last record, which the next channel
  // of the same record shares.
  thread_local size_t tableLength = 0;
  thread_local std::optional<Eigen::FFT<double>> fft;
  if (tableLength != m) {
    fft.emplace();
    tableLength = m;
  }
  fft->SetFlag(Eigen::FFT<double>::HalfSpectrum);
  std::vector<Complex> half;
  fft->fwd(half, padded);
  half.resize(m / 2 + 1);
  return half;
}

std::vector<double> log_frequencies(double dt) {
  const double nyquist = 0.5 / dt;
  if (!(nyquist > kLowestFrequency)) return {};
  const double decades = std::log10(nyquist / kLowestFrequency);
  const size_t count = size_t(std::ceil(kPerDecade * decades - 1e-9)) + 1;
  std::vector<double> f(count);
  for (size_t i = 0; i < count; ++i) {
    f[i] = kLowestFrequency * std::pow(10.0, decades * double(i) / double(count - 1));
  }
  f.front() = kLowestFrequency;
  f.back() = nyquist;
  return f;
}

std::vector<double> konno_ohmachi(std::span<const double> frequencies,
                                  std::span<const double> amplitudes,
                                  std::span<const double> centres, double b) {
  const Cells cells = gather(frequencies, amplitudes, b);
  const size_t nc = centres.size();
  std::vector<double> lc(nc), sc(nc), cc(nc), num(nc, 0.0), den(nc, 0.0);
  for (size_t j = 0; j < nc; ++j) {
    lc[j] = std::log10(centres[j]);
    sc[j] = std::sin(b * lc[j]);
    cc[j] = std::cos(b * lc[j]);
  }
  // sin(b (lf - lc)) from the sines and cosines of each side; at lf = lc the window is 1.
  constexpr double kTiny = 1e-6;
  // The centres within reach of a cell run from j0 to j1; the centres increase, as the cells do.
  size_t j0 = 0, j1 = 0;
  for (size_t i = 0; i < cells.logf.size(); ++i) {
    const double lf = cells.logf[i], sf = cells.sinb[i], cf = cells.cosb[i];
    const double sum = cells.sum[i], count = cells.count[i];
    while (j0 < nc && lc[j0] < lf - kReach) ++j0;
    while (j1 < nc && lc[j1] <= lf + kReach) ++j1;
    for (size_t j = j0; j < j1; ++j) {
      const double x = b * (lf - lc[j]);
      const bool centre = std::fabs(x) < kTiny;
      const double s = centre ? 1.0 : sf * cc[j] - cf * sc[j];
      const double r = s / (centre ? 1.0 : x);
      const double r2 = r * r;
      const double w = r2 * r2;
      num[j] += w * sum;
      den[j] += w * count;
    }
  }
  // A centre with no frequency within reach (below the lowest bin of a short record) has no
  // smoothed value: NaN, as any value that is not known.
  for (size_t j = 0; j < nc; ++j) {
    num[j] = den[j] > 0 ? num[j] / den[j] : std::numeric_limits<double>::quiet_NaN();
  }
  return num;
}

AmplitudeSpectrum amplitude_spectrum(std::span<const double> acc, double dt) {
  AmplitudeSpectrum out;
  out.frequencies = log_frequencies(dt);
  if (out.frequencies.empty() || acc.empty()) {
    out.amplitudes.assign(out.frequencies.size(), 0.0);
    out.smoothed.assign(out.frequencies.size(), 0.0);
    return out;
  }
  const std::vector<Complex> half = half_spectrum(acc);
  const long m = long(padded_length(acc.size()));
  const double binWidth = 1 / (double(m) * dt);
  for (double f : out.frequencies) {
    out.amplitudes.push_back(std::abs(interpolated(half, f / binWidth, m)) * dt);
  }
  // Every bin but the constant one (which has no log-frequency).
  thread_local std::vector<double> binF, binA;
  binF.resize(half.size() - 1);
  binA.resize(half.size() - 1);
  for (size_t k = 1; k < half.size(); ++k) {
    binF[k - 1] = double(k) * binWidth;
    binA[k - 1] = std::sqrt(std::norm(half[k])) * dt;
  }
  out.smoothed = konno_ohmachi(binF, binA, out.frequencies);
  return out;
}

}  // namespace tabulex::fourier
