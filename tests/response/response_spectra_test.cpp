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

const model::Spectrum& kind(const std::vector<model::Spectrum>& tables, std::string_view name) {
  for (const model::Spectrum& t : tables) {
    if (spectrum_text(t.kind) == name) return t;
  }
  throw std::logic_error("no table " + std::string(name));
}

// The shortest oscillator rides on the ground: its absolute acceleration is the ground's.
TEST(ResponseSpectra, ShortestPeriodGivesThePeakGroundAcceleration) {
  const std::vector<double> acc = low_frequency_record(0.01, 30);
  const std::vector<model::Spectrum> tables =
      response_spectra(acc, 0.01, kSpectrumPeriods, kSpectrumDampings);
  const double pga = peak_value(acc);
  const model::Spectrum& sa = kind(tables, "Sa");
  ASSERT_EQ(sa.periods.front(), 0.04);
  for (size_t d = 0; d < sa.dampings.size(); ++d) {
    EXPECT_NEAR(sa.values[d][0], pga, 0.02 * pga) << "damping " << sa.dampings[d];
  }
}

TEST(ResponseSpectra, TablesInFileOrderWithPseudoVelocityFromDisplacement) {
  const std::vector<double> acc = low_frequency_record(0.02, 10);
  const std::vector<model::Spectrum> tables =
      response_spectra(acc, 0.02, kSpectrumPeriods, kSpectrumDampings);
  ASSERT_EQ(tables.size(), 4u);
  const char* order[] = {"Sa", "Sv", "Sd", "PSV"};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(spectrum_text(tables[k].kind), order[k]);
    ASSERT_EQ(tables[k].values.size(), kSpectrumDampings.size());
    for (const auto& row : tables[k].values) ASSERT_EQ(row.size(), kSpectrumPeriods.size());
  }
  const model::Spectrum& sd = kind(tables, "Sd");
  const model::Spectrum& psv = kind(tables, "PSV");
  for (size_t d = 0; d < kSpectrumDampings.size(); ++d) {
    for (size_t p = 0; p < kSpectrumPeriods.size(); ++p) {
      EXPECT_DOUBLE_EQ(psv.values[d][p],
                       2 * std::numbers::pi / kSpectrumPeriods[p] * sd.values[d][p]);
      EXPECT_GT(sd.values[d][p], 0);
    }
  }
}

// Each oscillator is stepped on its own, whatever thread takes it: the tables do not depend on
// how many threads share the work.
TEST(ResponseSpectra, SameTablesWhateverTheNumberOfThreads) {
  const std::vector<double> acc = low_frequency_record(0.01, 8);
  const auto one = response_spectra(acc, 0.01, kSpectrumPeriods, kSpectrumDampings, 1);
  for (int threads : {2, 3, 7}) {
    const auto many = response_spectra(acc, 0.01, kSpectrumPeriods, kSpectrumDampings, threads);
    for (size_t k = 0; k < one.size(); ++k) EXPECT_EQ(many[k].values, one[k].values);
  }
}

}  // namespace
}  // namespace tabulex
