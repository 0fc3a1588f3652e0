#include "response/resample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tabulex {
namespace {

TEST(ResamplingFactor,
     DividesTheIntervalToAFortiethOfThePeriodAQuarterAtLeastAndASixtyFourthAtMost) {
  struct Case {
    double period, dt;
    int factor;
  };
  for (const Case& c :
       {Case{0.04, 0.01, 10}, Case{0.09, 0.01, 5}, Case{0.095, 0.01, 5}, Case{0.04, 0.02, 20},
        Case{0.2, 0.02, 4}, Case{0.4, 0.01, 4}, Case{13.0, 0.02, 4}, Case{0.3, 0.005, 4},
        Case{0.0001, 0.02, 64}, Case{1e-300, 0.02, 64}}) {
    EXPECT_EQ(resampling_factor(c.period, c.dt), c.factor) << c.period << " s at " << c.dt;
  }
}

std::vector<double> sine(size_t n, double cycles_per_sample, double offset = 0) {
  std::vector<double> x(n);
  for (size_t i = 0; i < n; ++i) {
    x[i] = std::sin(2 * std::numbers::pi * cycles_per_sample * (double(i) + offset));
  }
  return x;
}

// Between the samples of a sine well inside the pass band the interpolated values lie on the
// sine; the samples themselves are kept as they are.
TEST(Upsample, KeepsTheSamplesAndFollowsABandLimitedSignal) {
  const size_t n = 400;
  const std::vector<double> x = sine(n, 0.3);
  for (int factor : {2, 3, 5}) {
    const std::vector<double> y = upsample(x, factor);
    ASSERT_EQ(y.size(), (n - 1) * size_t(factor) + 1);
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(y[i * size_t(factor)], x[i]);
    // Away from the ends, where the record is taken as 0 outside.
    const std::vector<double> fine = sine(y.size(), 0.3 / factor);
    for (size_t k = 40 * size_t(factor); k + 40 * size_t(factor) < y.size(); ++k) {
      ASSERT_NEAR(y[k], fine[k], 2e-4) << "factor " << factor << " at " << k;
    }
  }
}

TEST(Upsample, KeepsAConstantConstantAndTakesTheRecordAsZeroOutside) {
  const std::vector<double> x(100, 7.5);
  const std::vector<double> y = upsample(x, 4);
  for (size_t k = 64; k + 64 < y.size(); ++k) ASSERT_NEAR(y[k], 7.5, 1e-12);
  // Half way between the last sample and the zero beyond it, the interpolation overshoots and
  // rings, as a band-limited step does.
  EXPECT_NE(y[y.size() - 3], 7.5);
  for (const std::vector<double>& tiny : {std::vector<double>{}, std::vector<double>{1.0}}) {
    EXPECT_EQ(upsample(tiny, 3), tiny);
  }
}

}  // namespace
}  // namespace tabulex
