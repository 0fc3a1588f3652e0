/*
 * Feeds whole traces through the gatherer and checks which of two forms the section ends up in. A
 * long section meant only for drawing is reduced to the extremes of each stretch with their times,
 * and the test works out the same envelope by a plain search to compare. A section that is short,
 * has no interval or is needed in full keeps its values and has no times.
 */
#include "record/value_gatherer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tabulex {
namespace {

// The gatherer is told the number of values before the first one arrives, and finish() comes after
// the last, before the section is read.
SectionValues gathered(const std::vector<double>& values, double dt, bool everyValue) {
  SectionValues section{"A", dt, {}};
  ValueGatherer gatherer(section, values.size(), everyValue);
  for (double v : values) gatherer.add(v);
  gatherer.finish();
  return section;
}

// A long trace with a spike, a run of NaN, an infinity and repeated extremes.
std::vector<double> trace(size_t n) {
  // The fixed positions below reach index 60000, so n has to be larger than that.
  std::vector<double> values(n);
  for (size_t i = 0; i < n; ++i)
    values[i] = std::sin(0.001 * double(i)) + 0.1 * std::sin(double(i));
  values[12345] = 7.5;
  values[12346] = 7.5;  // the same extreme again: the first one counts
  for (size_t i = 2000; i < 2300; ++i) values[i] = std::nan("");
  values[50000] = std::numeric_limits<double>::infinity();
  values[60000] = -9.25;
  return values;
}

TEST(ValueGatherer, LongSectionsForADrawingKeepEachStretchsExtremesInOrder) {
  const std::vector<double> values = trace(99999);
  const double dt = 0.005;
  const SectionValues section = gathered(values, dt, false);
  ASSERT_TRUE(section.enveloped);
  EXPECT_EQ(section.count, values.size());
  // points() still answers with the length of the whole trace, although far fewer values are
  // stored.
  EXPECT_EQ(section.points(), values.size());

  // The same worked out plainly: per stretch the first least and first greatest finite value.
  const size_t stretch = (values.size() + kEnvelopeStretches - 1) / kEnvelopeStretches;
  std::vector<double> times, kept;
  // The stretch length is rounded up, so the stretches cover all values without exceeding their
  // allowed number: 10 values in 4 stretches would go 3, 3, 3, 1. The size limit checked below
  // rests on this.
  for (size_t first = 0; first < values.size(); first += stretch) {
    // An index equal to the size means that no finite value has been found yet.
    size_t least = values.size(), greatest = values.size();
    for (size_t i = first; i < std::min(values.size(), first + stretch); ++i) {
      if (!std::isfinite(values[i])) continue;
      // Strict comparisons keep the earlier of two equal values, so the spike is placed at 12345
      // and not at 12346.
      if (least == values.size() || values[i] < values[least]) least = i;
      if (greatest == values.size() || values[i] > values[greatest]) greatest = i;
    }
    // A stretch without a finite value adds no point, which leaves a gap in the times.
    if (least == values.size()) continue;
    for (size_t i : {std::min(least, greatest), std::max(least, greatest)}) {
      // When the least and the greatest are the same sample, the second pass finds its time
      // already stored and adds nothing. Exact equality works because both times come from the
      // same product.
      if (!kept.empty() && times.back() == double(i) * dt) continue;
      times.push_back(double(i) * dt);
      kept.push_back(values[i]);
    }
  }
  EXPECT_EQ(section.times, times);
  EXPECT_EQ(section.values, kept);
  EXPECT_LE(section.values.size(), 2 * kEnvelopeStretches);
  // The peaks of the record survive where they stood.
  EXPECT_EQ(section.times[std::find(kept.begin(), kept.end(), 7.5) - kept.begin()], 12345 * dt);
  EXPECT_NE(std::find(kept.begin(), kept.end(), -9.25), kept.end());
}

TEST(ValueGatherer, KeepsEveryValueWhereAnEnvelopeWouldNotDo) {
  const std::vector<double> values = trace(99999);
  // Exactly kEnvelopeFrom values, the longest section that is still kept whole.
  const std::vector<double> shortTrace(values.begin(), values.begin() + kEnvelopeFrom);
  struct Case {
    const char* why;
    const std::vector<double>& values;
    double dt;
    bool everyValue;
  };
  const Case cases[] = {
      {"spectra or measures need them", values, 0.005, true},
      {"a short section", shortTrace, 0.005, false},
      {"no interval to place an envelope", values, 0.0, false},
  };
  for (const Case& c : cases) {
    const SectionValues section = gathered(c.values, c.dt, c.everyValue);
    EXPECT_FALSE(section.enveloped) << c.why;
    EXPECT_TRUE(section.times.empty()) << c.why;
    ASSERT_EQ(section.values.size(), c.values.size()) << c.why;
    EXPECT_EQ(section.points(), c.values.size()) << c.why;
    for (size_t i = 0; i < c.values.size(); ++i) {
      // NaN never equals itself, so it can't be compared; the infinity can, and has to come
      // through unchanged.
      if (std::isnan(c.values[i])) continue;
      ASSERT_EQ(section.values[i], c.values[i]) << c.why << " at " << i;
    }
  }
}

}  // namespace
}  // namespace tabulex
