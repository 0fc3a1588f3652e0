#include "plot/ticks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace tabulex::plot {
namespace {

// The target is a wish, not a count: 0 to 1 with a target of 5 gives six labels, and 5 to -5 with
// a target of 4 gives three. For -2.83 to 3.1 the step is 1, so the ends move out to -3 and 4.
struct LinearCase {
  double lo, hi;
  int target;
  std::vector<std::string> labels;  // the whole axis, range widened to the outer ticks
};

TEST(LinearTicks, RoundStepsForATableOfRanges) {
  const LinearCase cases[] = {
      {0, 1, 5, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
      {0, 39.98, 8, {"0", "5", "10", "15", "20", "25", "30", "35", "40"}},
      {-2.83, 3.1, 6, {"-3", "-2", "-1", "0", "1", "2", "3", "4"}},
      {-0.0123, 0.0087, 4, {"-0.02", "-0.01", "0.00", "0.01"}},
      {1234, 98765, 5, {"0", "20000", "40000", "60000", "80000", "100000"}},
      {0.3, 0.3000000000000001, 4, {"0.26", "0.28", "0.30", "0.32", "0.34"}},  // one value
      {0, 0, 4, {"-1.0", "-0.5", "0.0", "0.5", "1.0"}},                        // all zero
      {5, -5, 4, {"-5", "0", "5"}},                                            // reversed
      {9.9e-7, 1.02e-6, 3, {"0.00000099", "0.00000100", "0.00000101", "0.00000102"}},
      {250000, 250000.0000001, 4, {"220000", "240000", "260000", "280000"}},  // as one value
  };
  for (const LinearCase& c : cases) {
    const AxisTicks ticks = linear_ticks(c.lo, c.hi, c.target);
    EXPECT_EQ(ticks.labels, c.labels) << c.lo << " to " << c.hi;
  }
}

// Whatever the range, the ticks are multiples of a step of 1, 2 or 5 times a power of ten, the
// axis covers the values, and the labels read back as the ticks.
TEST(LinearTicks, EveryRangeGetsRoundCoveringTicks) {
  // Eight starts and six spans give 48 ranges, from one far narrower than its own values (2.5e5
  // plus 1e-7) to one that swamps its start (1e-9 plus 9.9e8).
  for (double lo : {-1e6, -373.1, -0.5, 0.0, 1e-9, 0.04, 17.0, 2.5e5}) {
    for (double span : {1e-7, 0.013, 1.0, 47.0, 3e4, 9.9e8}) {
      const double hi = lo + span;
      const AxisTicks t = linear_ticks(lo, hi, 6);
      // Has to stop the test, not just report, because the step below is read from the first two
      // ticks.
      ASSERT_GE(t.major.size(), 3u) << lo << " " << hi;
      EXPECT_LE(t.major.size(), 16u) << lo << " " << hi;
      EXPECT_LE(t.lo, lo);
      // The upper end may fall short by rounding alone: for a value near 1e9 the slack is about
      // 0.001.
      EXPECT_GE(t.hi, hi - std::abs(hi) * 1e-12);
      EXPECT_DOUBLE_EQ(t.lo, t.major.front());
      EXPECT_DOUBLE_EQ(t.hi, t.major.back());
      const double step = t.major[1] - t.major[0];
      // Scales the step to between 1 and 10. The difference of two ticks can come out a hair under
      // a power of ten; without the added 1e-9 a step just short of 0.01 would floor to -3 and
      // give a mantissa near 10 instead of 1.
      const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
      EXPECT_TRUE(std::abs(mantissa - 1) < 1e-6 || std::abs(mantissa - 2) < 1e-6 ||
                  std::abs(mantissa - 5) < 1e-6)
          << "step " << step << " for " << lo << " to " << hi;
      for (size_t i = 0; i < t.major.size(); ++i) {
        double read = 0;
        const std::string& label = t.labels[i];
        std::from_chars(label.data(), label.data() + label.size(), read);
        // The slack follows the step, or the size of the number where that is larger, so tiny and
        // huge axes are held to a fitting precision.
        EXPECT_NEAR(read, t.major[i], std::max(step * 1e-6, std::abs(read) * 1e-12)) << label;
      }
    }
  }
}

struct LogCase {
  double lo, hi;
  std::vector<std::string> labels;
  size_t minors;
};

TEST(LogTicks, DecadesWithMinorTicks) {
  const LogCase cases[] = {
      {0.04, 15, {"0.01", "0.1", "1", "10", "100"}, 4 * 8},
      {3, 4, {"1", "10"}, 8},                        // within one decade: the whole decade
      {1, 1000, {"1", "10", "100", "1000"}, 3 * 8},  // exact powers stay the ends
      {2e-6, 5e-5, {"1e-6", "1e-5", "1e-4"}, 2 * 8},
  };
  for (const LogCase& c : cases) {
    const AxisTicks t = log_ticks(c.lo, c.hi);
    EXPECT_EQ(t.labels, c.labels) << c.lo << " to " << c.hi;
    EXPECT_EQ(t.minor.size(), c.minors) << c.lo << " to " << c.hi;
    EXPECT_DOUBLE_EQ(t.lo, t.major.front());
    EXPECT_DOUBLE_EQ(t.hi, t.major.back());
  }
  const AxisTicks t = log_ticks(0.04, 15);
  for (double minor : {0.02, 0.05, 0.09, 2.0, 50.0}) {
    // Compares by ratio, since one fixed difference would not suit both 0.02 and 50.
    EXPECT_TRUE(std::any_of(t.minor.begin(), t.minor.end(), [&](double m) {
      return std::abs(m / minor - 1) < 1e-12;
    })) << minor;
  }
}

TEST(LogTicks, ManyDecadesLabelEveryFewPowers) {
  const AxisTicks t = log_ticks(1e-6, 1e8, 7);  // 14 decades: every second power labelled
  EXPECT_EQ(t.labels,
            (std::vector<std::string>{"1e-6", "1e-4", "0.01", "1", "100", "10000", "1e6", "1e8"}));
  // The powers from -6 to 8 are 15 in all: 8 carry labels, which leaves 7.
  EXPECT_EQ(t.minor.size(), 7u);  // the unlabelled powers, without 2..9 ticks
}

TEST(LogTicksAround, TheAxisEndsAtTheTicksAroundTheValues) {
  const LogCase cases[] = {
      // 0.04 and 20 stand clear of 0.1 and 10: minor ticks 0.05-0.09, 0.2-0.9 and 2-9.
      {0.04, 13, {"0.04", "0.1", "1", "10", "20"}, 5 + 8 + 8},
      {0.08, 13, {"0.1", "1", "10", "20"}, 2 + 8 + 8},  // 0.08 too near 0.1 for a label
      {3.2, 4.5, {"3", "5"}, 1},                        // no power inside: the ends
      {1, 1000, {"1", "10", "100", "1000"}, 3 * 8},
      {2e-6, 5e-5, {"2e-6", "1e-5", "5e-5"}, 7 + 3},
      {5, 5, {"4", "6"}, 1},  // one value: the ticks on either side
  };
  for (const LogCase& c : cases) {
    const AxisTicks t = log_ticks_around(c.lo, c.hi);
    EXPECT_EQ(t.labels, c.labels) << c.lo << " to " << c.hi;
    EXPECT_EQ(t.minor.size(), c.minors) << c.lo << " to " << c.hi;
    EXPECT_LE(t.lo, c.lo);
    EXPECT_GE(t.hi, c.hi);
    EXPECT_TRUE(std::is_sorted(t.major.begin(), t.major.end()));
  }
}

}  // namespace
}  // namespace tabulex::plot
