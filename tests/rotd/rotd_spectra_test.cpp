#include "rotd/rotd_spectra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "response/band_limited.h"
#include "response/oscillator_peaks.h"
#include "response/response_spectra.h"

namespace tabulex::rotd {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDt = 0.01;

// Two different motions under envelopes that start and end at rest: sines from 0.4 to 12 Hz with
// phases and weights that differ between the components, so the path of a response turns.
std::vector<double> component(size_t n, int which) {
  std::vector<double> acc(n, 0.0);
  const double freqs[] = {0.4, 0.9, 1.7, 3.1, 5.3, 8.2, 12.0};
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) * kDt, duration = double(n) * kDt;
    const double envelope = std::pow(std::sin(kPi * t / duration), 2);
    for (size_t k = 0; k < std::size(freqs); ++k) {
      // For k = 0 the weight is 1 and the phase 0 whatever `which` is, so the 0.4 Hz sine is
      // common to the components; the other six make them differ. Weights stay between 0.4 and
      // 1.6.
      const double weight = 1 + 0.6 * std::sin(double(k * (which + 2)));
      acc[i] += envelope * weight * 50 / (1 + freqs[k]) *
                std::sin(2 * kPi * freqs[k] * t + double(k * (which + 1)));
    }
  }
  return acc;
}

const std::vector<double> kPeriods = {0.0, 0.03, 0.1, 0.37, 1.0, 4.0};
// Not in ascending order, so rows that follow the input can be told from rows that were sorted.
const std::vector<double> kDampings = {0.05, 0.0, 0.2};

// The spectra of the motion along each angle, one record per angle.
TEST(RotdSpectra, MatchTheSpectraOfTheRotatedRecords) {
  const size_t n = 1500;
  const std::vector<double> a1 = component(n, 0), a2 = component(n, 1);
  // Row r belongs to damping r / 6 and period r % 6: row 7 is period 0.03 at damping 0. Within a
  // row the index is the angle in degrees, since the loop adds one value per angle starting at 0.
  std::vector<std::vector<double>> psa(kPeriods.size() * kDampings.size());
  std::vector<std::vector<double>> sd(psa.size());
  for (int angle = 0; angle < kAngles; ++angle) {
    const double c = std::cos(angle * kPi / 180), s = std::sin(angle * kPi / 180);
    std::vector<double> rotated(n);
    for (size_t i = 0; i < n; ++i) rotated[i] = a1[i] * c + a2[i] * s;
    const ResponseSpectra spectra = response_spectra(rotated, kDt, kPeriods, kDampings, 1);
    for (size_t d = 0; d < kDampings.size(); ++d) {
      for (size_t p = 0; p < kPeriods.size(); ++p) {
        psa[d * kPeriods.size() + p].push_back(spectra.values(SpectrumKind::PSA)[d][p]);
        sd[d * kPeriods.size() + p].push_back(spectra.values(SpectrumKind::Sd)[d][p]);
      }
    }
  }
  const std::vector<RotdRow> rows = rotd_spectra(a1, a2, kDt, kPeriods, kDampings);
  ASSERT_EQ(rows.size(), psa.size());
  // The mean of the two middle values is the median of an even number of angles. The vector is
  // taken by value, so sorting leaves psa in angle order for the lookups by angle below.
  auto percentile50 = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  };
  for (size_t r = 0; r < rows.size(); ++r) {
    const RotdRow& row = rows[r];
    SCOPED_TRACE("period " + std::to_string(row.period) + " damping " +
                 std::to_string(row.damping));
    EXPECT_EQ(row.period, kPeriods[r % kPeriods.size()]);
    EXPECT_EQ(row.damping, kDampings[r / kPeriods.size()]);
    const auto most = std::max_element(psa[r].begin(), psa[r].end());
    const double tolerance = 1e-9 * *most;
    EXPECT_NEAR(row.rotd100_psa, *most, tolerance);
    EXPECT_NEAR(row.rotd50_psa, percentile50(psa[r]), tolerance);
    // Angle 0 is the first component and angle 90 the second, so this is the geometric mean of the
    // two as recorded.
    EXPECT_NEAR(row.gm_psa, std::sqrt(psa[r][0] * psa[r][90]), tolerance);
    // Ties are not expected in such a path: the angle is the one of the largest.
    EXPECT_EQ(row.rotd100_angle, double(most - psa[r].begin()));
    const double sdMost = *std::max_element(sd[r].begin(), sd[r].end());
    // The added 1e-300 keeps the tolerance above zero even if the largest Sd is zero.
    EXPECT_NEAR(row.rotd100_sd, sdMost, 1e-9 * sdMost + 1e-300);
    EXPECT_NEAR(row.rotd50_sd, percentile50(sd[r]), 1e-9 * sdMost + 1e-300);
  }
}

// The largest peak over the angles is the farthest reach of the response's path from rest, to
// within the half-degree between two angles, the path read here on the band-limited record
// resampled 32 times (within 1e-4 of its reach between samples; the spectra's own stepping is
// within 1e-3).
TEST(RotdSpectra, Rotd100IsThePeakLengthOfTheResponseVector) {
  const size_t n = 2000;
  const std::vector<double> a1 = component(n, 0), a2 = component(n, 2);
  constexpr int kFine = 32;
  for (double period : {0.08, 0.5, 2.0}) {
    const std::vector<double> g1 = BandLimitedRecord(a1, kDt, period).stepped(kFine);
    const std::vector<double> g2 = BandLimitedRecord(a2, kDt, period).stepped(kFine);
    OscillatorBatch batch;
    for (int j = 0; j < kBatchWidth; ++j) batch.set(j, oscillator_step(period, 0.05, kDt / kFine));
    std::vector<double> u1((g1.size() - 1) * kBatchWidth), u2(u1.size());
    BatchState s1, s2;
    oscillator_displacements(g1, batch, s1, u1);
    oscillator_displacements(g2, batch, s2, u2);
    double length = 0;
    for (size_t i = 0; i < u1.size(); i += kBatchWidth) {
      length = std::max(length, std::hypot(u1[i], u2[i]));
    }
    const RotdRow row = rotd_spectra(a1, a2, kDt, std::vector{period}, std::vector{0.05})[0];
    EXPECT_LE(row.rotd100_sd, length * (1 + 1e-3)) << period;
    EXPECT_GE(row.rotd100_sd, length * (std::cos(0.5 * kPi / 180) - 1e-3)) << period;
  }
}

// A motion along one direction: RotD100 there, the other angles' peaks fall off as the cosine.
TEST(RotdSpectra, MotionAlongOneDirectionPeaksAtItsAngle) {
  const std::vector<double> s = component(800, 1);
  const double periods[] = {0.0, 0.2, 1.5};
  const double dampings[] = {0.05};
  const ResponseSpectra own = response_spectra(s, kDt, periods, dampings, 1);
  // At 151 degrees the first component is a negative multiple of s, about -0.875.
  for (int direction : {0, 30, 90, 151}) {
    const double c = std::cos(direction * kPi / 180), sn = std::sin(direction * kPi / 180);
    std::vector<double> a1(s.size()), a2(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
      a1[i] = s[i] * c;
      a2[i] = s[i] * sn;
    }
    const std::vector<RotdRow> rows = rotd_spectra(a1, a2, kDt, periods, dampings);
    std::array<double, kAngles> cosines{};
    // Seen from angle a the motion is s times cos(a - direction), and a linear response scales its
    // peak by the absolute value: motion at 30 degrees seen from 90 has cos 60 = 0.5 of the peak.
    for (int a = 0; a < kAngles; ++a)
      cosines[size_t(a)] = std::fabs(std::cos((a - direction) * kPi / 180));
    const double medianCosine = median(cosines);
    for (size_t p = 0; p < rows.size(); ++p) {
      const double peak = own.values(SpectrumKind::PSA)[0][p];
      // Exact equality is possible because one degree away the peak is already lower by about
      // 1.5e-4 of itself, far more than rounding.
      EXPECT_EQ(rows[p].rotd100_angle, direction);
      EXPECT_NEAR(rows[p].rotd100_psa, peak, 1e-9 * peak);
      EXPECT_NEAR(rows[p].rotd50_psa, medianCosine * peak, 1e-9 * peak);
    }
  }
}

TEST(RotdSpectra, ComponentsOfUnequalLengthTakeTheirCommonSamples) {
  const std::vector<double> a1 = component(900, 0), a2 = component(700, 1);
  // Cut from a1, not made by component(700, 0): the envelope depends on the length, so that would
  // be another motion.
  const std::vector<double> shorter(a1.begin(), a1.begin() + 700);
  const std::vector<RotdRow> whole = rotd_spectra(a1, a2, kDt, kPeriods, kDampings);
  const std::vector<RotdRow> common = rotd_spectra(shorter, a2, kDt, kPeriods, kDampings);
  ASSERT_EQ(whole.size(), common.size());
  for (size_t r = 0; r < whole.size(); ++r) {
    EXPECT_EQ(whole[r].rotd50_psa, common[r].rotd50_psa);
    EXPECT_EQ(whole[r].rotd100_psa, common[r].rotd100_psa);
  }
}

}  // namespace
}  // namespace tabulex::rotd
