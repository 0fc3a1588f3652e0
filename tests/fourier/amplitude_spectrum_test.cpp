/*
 * Checks the Fourier amplitude spectrum and its smoothing against slow, direct forms of the same
 * formulas. Synthetic records go through the library, and the results are compared with a plain
 * sum over samples or a plain weighted mean over bins. The frequency grid and the energy of the
 * padded transform are tested separately, so a failure points to one stage. Random inputs come
 * from generators with fixed seeds.
 */
#include "fourier/amplitude_spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

namespace tabulex::fourier {
namespace {

constexpr double kPi = std::numbers::pi;

// |sum x_n e^(-2 pi i f n dt)| dt by the sum itself.
double direct_amplitude(const std::vector<double>& x, double f, double dt) {
  std::complex<double> sum = 0;
  for (size_t n = 0; n < x.size(); ++n)
    sum += x[n] * std::polar(1.0, -2 * kPi * f * double(n) * dt);
  return std::abs(sum) * dt;
}

// A 2 Hz sine under a Hann envelope, with a 7 Hz one under a shorter envelope.
std::vector<double> enveloped_sines(size_t n, double dt) {
  std::vector<double> x(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) * dt, duration = double(n) * dt;
    const double slow = std::pow(std::sin(kPi * t / duration), 2);
    // The faster envelope is back at zero at a third of the duration, so switching it off there
    // leaves no jump that would spread over all frequencies.
    const double fast = t < duration / 3 ? std::pow(std::sin(3 * kPi * t / duration), 2) : 0;
    x[i] = slow * std::sin(2 * kPi * 2 * t) + 0.5 * fast * std::cos(2 * kPi * 7 * t);
  }
  return x;
}

TEST(AmplitudeSpectrum, MatchesTheDirectSumAtEveryGridFrequency) {
  for (const auto& [n, dt] : {std::pair<size_t, double>{3000, 0.01}, {1537, 0.005}}) {
    const std::vector<double> x = enveloped_sines(n, dt);
    const AmplitudeSpectrum s = amplitude_spectrum(x, dt);
    ASSERT_EQ(s.frequencies.size(), s.amplitudes.size());
    double peak = 0;
    for (double a : s.amplitudes) peak = std::max(peak, a);
    for (size_t i = 0; i < s.frequencies.size(); ++i) {
      const double exact = direct_amplitude(x, s.frequencies[i], dt);
      // Relative where the record has content; far below it, a small share of the peak.
      EXPECT_NEAR(s.amplitudes[i], exact, std::max(0.005 * exact, 1e-4 * peak))
          << "n " << n << " f " << s.frequencies[i];
    }
  }
}

TEST(AmplitudeSpectrum, GridRunsFromTheLowestFrequencyToNyquistEvenlyInLog) {
  const std::vector<double> f = log_frequencies(0.01);
  ASSERT_GE(f.size(), size_t(3));
  EXPECT_DOUBLE_EQ(f.front(), kLowestFrequency);
  EXPECT_DOUBLE_EQ(f.back(), 50);
  const double step = std::log10(f[1] / f[0]);
  // The step may be finer than 1 / kPerDecade but not coarser, which lets an even grid end exactly
  // on both limits. For 0.01 s the upper limit is 1 / (2 * 0.01) = 50 Hz.
  EXPECT_LE(step, 1.0 / kPerDecade + 1e-12);
  for (size_t i = 1; i < f.size(); ++i) EXPECT_NEAR(std::log10(f[i] / f[i - 1]), step, 1e-9);
  // A 5 s interval has its Nyquist frequency at 0.1 Hz, which leaves no grid.
  EXPECT_TRUE(log_frequencies(5.0).empty());
}

TEST(AmplitudeSpectrum, KeepsParsevalsRelation) {
  std::mt19937 gen(7);
  std::normal_distribution<double> noise;
  for (size_t n : {size_t(1), size_t(1000), size_t(1024), size_t(4097)}) {
    std::vector<double> x(n);
    double energy = 0;
    for (double& v : x) {
      v = noise(gen);
      energy += v * v;
    }
    const std::vector<std::complex<double>> half = half_spectrum(x);
    const size_t m = padded_length(n);
    ASSERT_EQ(half.size(), m / 2 + 1);
    // The padded length is at least one and a half times the record: 1000 samples need 1500 or
    // more.
    ASSERT_GE(2 * m, 3 * n);
    double spectral = std::norm(half.front()) + std::norm(half.back());
    // The transform of real data mirrors its inner bins, and the half spectrum holds one of each
    // pair, so they count twice. The zero and Nyquist bins have no mirror and count once. Dividing
    // by m below matches a transform without scaling.
    for (size_t k = 1; k + 1 < half.size(); ++k) spectral += 2 * std::norm(half[k]);
    EXPECT_NEAR(spectral / double(m), energy, 1e-9 * energy) << n;
  }
}

// The smoothing by the window's own definition, bin by bin.
double direct_smoothing(const std::vector<double>& f, const std::vector<double>& a, double fc) {
  double num = 0, den = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    const double x = kKonnoOhmachiB * std::log10(f[i] / fc);
    // At the centre sin(x) / x would be 0 / 0; its limit is 1.
    const double w = x == 0 ? 1 : std::pow(std::sin(x) / x, 4);
    num += w * a[i];
    den += w;
  }
  return num / den;
}

TEST(KonnoOhmachi, KeepsAConstantAndFollowsTheWindowBinByBin) {
  std::vector<double> f, constant, rough;
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> spread(0.5, 1.5);
  // Bins start at k = 1 because the window takes the logarithm of the frequency. They reach 50 Hz,
  // so the first and last centres lie on the ends, where the window has bins on one side only.
  for (int k = 1; k <= 20000; ++k) {
    f.push_back(k * 0.0025);
    constant.push_back(3.25);
    rough.push_back(spread(gen) / (1 + f.back()));
  }
  const std::vector<double> centres = {0.0025, 0.01, 0.1, 0.5, 1, 7.3, 30, 50};
  const std::vector<double> flat = konno_ohmachi(f, constant, centres);
  const std::vector<double> smooth = konno_ohmachi(f, rough, centres);
  for (size_t j = 0; j < centres.size(); ++j) {
    // The weights are divided by their sum, so a constant must come back unchanged wherever the
    // window is cut off.
    EXPECT_NEAR(flat[j], 3.25, 1e-12) << centres[j];
    const double exact = direct_smoothing(f, rough, centres[j]);
    EXPECT_NEAR(smooth[j], exact, 1e-3 * exact) << centres[j];
  }
}

}  // namespace
}  // namespace tabulex::fourier
