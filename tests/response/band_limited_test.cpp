#include "response/band_limited.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tabulex {
namespace {

// Twice over at least and to 8 intervals a period, at most 64 times; in pairs of steps from 16
// sampling intervals a period up.
TEST(StepFactor, DividesTheIntervalToAnEighthOfThePeriodAndPairsTheStepsOfLongPeriods) {
  struct Case {
    double period, dt;
    int factor;
    bool paired;
  };
  for (const Case& c :
       {Case{0.04, 0.01, 2, false}, Case{0.159, 0.01, 2, false}, Case{0.16, 0.01, 2, true},
        Case{13.0, 0.01, 2, true}, Case{0.025, 0.01, 4, false}, Case{0.03, 0.01, 3, false},
        Case{0.04, 0.02, 4, false}, Case{0.05, 0.02, 4, false}, Case{0.06, 0.02, 3, false},
        Case{0.0001, 0.02, 64, false}, Case{1e-300, 0.02, 64, false}}) {
    EXPECT_EQ(step_factor(c.period, c.dt), c.factor) << c.period << " s at " << c.dt;
    EXPECT_EQ(steps_in_pairs(c.period, c.dt), c.paired) << c.period << " s at " << c.dt;
  }
}

constexpr double kPi = std::numbers::pi;

// A sine at `cycles` a sample, rising from rest over its first 300 samples and back to rest
// over its last 300 of `n`, at every `step` of a sample.
std::vector<double> tapered_sine(size_t n, double cycles, double step = 1) {
  const double last = double(n - 1);
  std::vector<double> x;
  for (double t = 0; t <= last + 1e-9; t += step) {
    const double edge = std::min({1.0, t / 300, (last - t) / 300});
    x.push_back(std::pow(std::sin(kPi / 2 * edge), 2) * std::sin(2 * kPi * cycles * t));
  }
  return x;
}

// Between the samples the values lie on the band-limited sine, up to near the Nyquist frequency,
// raised by what a straight line between them takes away: 1 / sinc^2(cycles / factor).
TEST(BandLimitedRecord, ResamplesASineToTheNyquistFrequencyRaisedForStraightLines) {
  const size_t n = 2000;
  for (double cycles : {0.1, 0.3, 0.48}) {
    const std::vector<double> x = tapered_sine(n, cycles);
    const BandLimitedRecord record(x, 0.01, 2.0);
    for (int factor : {2, 3}) {
      SCOPED_TRACE("cycles " + std::to_string(cycles) + " factor " + std::to_string(factor));
      const std::vector<double> y = record.stepped(factor);
      ASSERT_EQ(y.size(), (n - 1) * size_t(factor) + 1);
      const double f = kPi * cycles / factor;
      const double raise = std::pow(f / std::sin(f), 2);
      const std::vector<double> fine = tapered_sine(n, cycles, 1.0 / factor);
      ASSERT_EQ(fine.size(), y.size());
      // Where the envelope is flat.
      for (size_t k = 400 * size_t(factor); k + 400 * size_t(factor) < y.size(); ++k) {
        ASSERT_NEAR(y[k], raise * fine[k], 2e-3) << "at " << k;
      }
    }
  }
}

TEST(BandLimitedRecord, ARecordOfFewerThanTwoSamplesIsItself) {
  for (const std::vector<double>& tiny : {std::vector<double>{}, std::vector<double>{1.0}}) {
    EXPECT_EQ(BandLimitedRecord(tiny, 0.01, 1.0).stepped(4), tiny);
  }
}

}  // namespace
}  // namespace tabulex
