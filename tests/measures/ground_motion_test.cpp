#include "measures/ground_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tabulex {
namespace {

// Worked by hand: a = 0, 2, -4, 0, 1 cm/s2 at 0.5 s. The running integral of a^2 by trapezoids
// is 0, 1, 6, 10, 10.25; its 5 % (0.5125) falls a 0.5125th of the way from 0 s to 0.5 s, its
// 75 % (7.6875) 1.6875/4 of the way from 1.0 s to 1.5 s, its 95 % (9.7375) 3.7375/4 of the way.
TEST(AccelerationMeasures, SmallSignalWorkedByHand) {
  const std::vector<double> acc = {0, 2, -4, 0, 1};
  const AccelerationMeasures m = acceleration_measures(acc, 0.5);
  EXPECT_EQ(m.pga, 4);
  EXPECT_EQ(m.pga_time, 1.0);
  EXPECT_NEAR(m.arias, 3.141592653589793 * 10.25 / (2 * 980.665), 1e-15);
  const double t5 = 0.25625, t75 = 1.2109375, t95 = 1.4671875;
  EXPECT_NEAR(m.d5_75, t75 - t5, 1e-12);
  EXPECT_NEAR(m.d5_95, t95 - t5, 1e-12);
  // Trapezoids of |a|: 0.25 * (2 + 6 + 4 + 1).
  EXPECT_NEAR(m.cav, 3.25, 1e-12);
}

TEST(AccelerationMeasures, FirstOccurrenceOfThePeakAndNoDurationWithoutMotion) {
  const AccelerationMeasures peak = acceleration_measures(std::vector<double>{1, -3, 3, 2}, 0.01);
  EXPECT_EQ(peak.pga, 3);
  EXPECT_EQ(peak.pga_time, 0.01);
  for (const std::vector<double>& still : {std::vector<double>{}, std::vector<double>{0, 0, 0}}) {
    const AccelerationMeasures m = acceleration_measures(still, 0.01);
    EXPECT_EQ(m.pga, 0);
    EXPECT_EQ(m.arias, 0);
    EXPECT_EQ(m.cav, 0);
    EXPECT_TRUE(std::isnan(m.d5_75));
    EXPECT_TRUE(std::isnan(m.d5_95));
  }
}

TEST(SpectrumIntensity, TrapezoidsFromPointOneToTwoPointFiveSeconds) {
  struct Case {
    std::vector<double> periods, psv;
    double intensity;
  };
  const Case cases[] = {
      // 0.1 s on the grid, 2.5 s between 2 s (6) and 3 s (10): 0.9*3 + 1.0*5 + 0.5*7.
      {{0.05, 0.1, 1.0, 2.0, 3.0}, {1, 2, 4, 6, 10}, 11.2},
      // 0.1 s between 0.05 s (1) and 0.15 s (3), 2.5 s on the grid: 0.05*2.5 + 2.35*4.
      {{0.05, 0.15, 2.5}, {1, 3, 5}, 9.525},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(spectrum_intensity(c.periods, c.psv), c.intensity, 1e-12);
  }
  EXPECT_TRUE(
      std::isnan(spectrum_intensity(std::vector<double>{0.2, 3.0}, std::vector<double>{1, 1})));
  EXPECT_TRUE(
      std::isnan(spectrum_intensity(std::vector<double>{0.05, 2.0}, std::vector<double>{1, 1})));
}

}  // namespace
}  // namespace tabulex
