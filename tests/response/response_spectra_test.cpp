#include "response/response_spectra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "measures/ground_motion.h"
#include "response/spectrum_grid.h"

namespace tabulex {
namespace {

// A record with its content below 20 Hz: sines from 0.3 to 18 Hz whose amplitudes fall off above
// 2 Hz as a ground motion's do, under an envelope that starts and ends at rest.
std::vector<double> low_frequency_record(double dt, double seconds) {
  const size_t n = size_t(std::lround(seconds / dt)) + 1;
  std::vector<double> acc(n, 0.0);
  const double freqs[] = {0.3, 0.7, 1.3, 2.1, 3.4, 5.0, 7.9, 11.0, 14.5, 18.0};
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) * dt;
    const double envelope = std::pow(std::sin(std::numbers::pi * t / seconds), 2);
    for (size_t k = 0; k < std::size(freqs); ++k) {
      const double f = freqs[k];
      const double amplitude = 100 / (1 + (f / 2) * (f / 2));
      acc[i] += envelope * amplitude * std::sin(2 * std::numbers::pi * f * t + double(k));
    }
  }
  return acc;
}

// The shortest oscillator rides on the ground: its absolute acceleration is the ground's, and
// period 0, or one far below the interval, is the ground's peak itself.
TEST(ResponseSpectra, PeriodZeroAndTheShortestPeriodGiveThePeakGroundAcceleration) {
  const std::vector<double> acc = low_frequency_record(0.01, 30);
  const double periods[] = {0.0, 0.04, 1e-300};
  const ResponseSpectra spectra = response_spectra(acc, 0.01, periods, kSpectrumDampings);
  const double pga = peak_value(acc);
  for (size_t d = 0; d < kSpectrumDampings.size(); ++d) {
    EXPECT_EQ(spectra.values(SpectrumKind::Sa)[d][0], pga);
    EXPECT_EQ(spectra.values(SpectrumKind::PSA)[d][0], pga);
    for (SpectrumKind kind : {SpectrumKind::Sv, SpectrumKind::Sd, SpectrumKind::PSV}) {
      EXPECT_EQ(spectra.values(kind)[d][0], 0);
    }
    EXPECT_NEAR(spectra.values(SpectrumKind::Sa)[d][1], pga, 0.02 * pga) << kSpectrumDampings[d];
    EXPECT_EQ(spectra.values(SpectrumKind::PSA)[d][2], pga);
  }
}

TEST(ResponseSpectra, PseudoSpectraFromDisplacement) {
  const std::vector<double> acc = low_frequency_record(0.02, 10);
  const ResponseSpectra spectra = response_spectra(acc, 0.02, kSpectrumPeriods, kSpectrumDampings);
  for (const auto& table : spectra.tables) {
    ASSERT_EQ(table.size(), kSpectrumDampings.size());
    for (const auto& row : table) ASSERT_EQ(row.size(), kSpectrumPeriods.size());
  }
  for (size_t d = 0; d < kSpectrumDampings.size(); ++d) {
    for (size_t p = 0; p < kSpectrumPeriods.size(); ++p) {
      const double w = 2 * std::numbers::pi / kSpectrumPeriods[p];
      const double sd = spectra.values(SpectrumKind::Sd)[d][p];
      EXPECT_GT(sd, 0);
      EXPECT_DOUBLE_EQ(spectra.values(SpectrumKind::PSV)[d][p], w * sd);
      EXPECT_DOUBLE_EQ(spectra.values(SpectrumKind::PSA)[d][p], w * w * sd);
    }
  }
  const model::Spectrum psa = spectra.table(SpectrumKind::PSA);
  EXPECT_EQ(psa.kind, SpectrumKind::PSA);
  EXPECT_EQ(psa.values, spectra.values(SpectrumKind::PSA));
}

// Each oscillator is stepped on its own, whatever thread takes it: the tables do not depend on
// how many threads share the work.
TEST(ResponseSpectra, SameTablesWhateverTheNumberOfThreads) {
  const std::vector<double> acc = low_frequency_record(0.01, 8);
  const auto one = response_spectra(acc, 0.01, kSpectrumPeriods, kSpectrumDampings, 1);
  for (int threads : {2, 3, 7}) {
    const auto many = response_spectra(acc, 0.01, kSpectrumPeriods, kSpectrumDampings, threads);
    EXPECT_EQ(many.tables, one.tables);
  }
}

}  // namespace
}  // namespace tabulex
