/*
 * Feeds two running records in a fixed order and checks what they hold afterwards. One keeps a
 * reference interval that later intervals are compared with; the other gathers sections while
 * updating a count, an interval and a width. Order matters in both, since a result can depend on
 * which value came first or last.
 */
#include "driver/scan_bookkeeping.h"

#include <gtest/gtest.h>

#include "support/stop.h"

namespace tabulex {
namespace {

TEST(DtReference, LaterIntervalsMayDifferByAThousandthOfASecond) {
  struct Case {
    float reference, interval;
    bool passes;
  };
  // Volume 0 and 1 intervals are thousandths divided by 1000 in single precision.
  const Case cases[] = {
      {10.0f / 1000, 10.9f / 1000, true},
      {10.0f / 1000, 11.5f / 1000, false},
      {10.0f / 1000, 11.0f / 1000, true},
      {0.010f, 0.009f, true},
      {0.010f, 0.011f, true},
      {0.010f, 0.0111f, false},
      {0.5f, 0.501f, true},
      {100.0f, 100.001f, true},
      {100.0f, 100.002f, false},
      {0.0f, 0.0011f, false},
  };
  for (const Case& c : cases) {
    DtReference ref{"Err - Accel dt changd in file"};
    // The first check on a fresh object only sets the reference; the second is the comparison. For
    // example, 0.0100 then 0.0109 differs by 0.0009 and passes, while 0.0115 differs by 0.0015 and
    // throws.
    ref.check(c.reference);
    if (c.passes) {
      EXPECT_NO_THROW(ref.check(c.interval)) << c.reference << " " << c.interval;
      EXPECT_EQ(ref.dt, c.reference);  // the first channel stays the reference
    } else {
      try {
        ref.check(c.interval);
        ADD_FAILURE() << c.reference << " " << c.interval << " passed";
      } catch (const Stop& stop) {
        EXPECT_EQ(stop.message(), "Err - Accel dt changd in file");
        EXPECT_EQ(stop.status(), 1);
      }
    }
  }
}

TEST(StagedKind, KeepsEveryCountTheLargestTheLatestIntervalAndTheWidestValue) {
  StagedKind kind{"A", {}, {}, 0, {}, 0};
  const auto section = [](int npts) {
    StagedSection staged;
    staged.npts = npts;
    return staged;
  };
  // The width 15 comes from the first call, so a rule that kept the latest would give 8 and fail.
  kind.add(7, section(2000), {0.01f}, 15);
  kind.add(3, section(1999), {0.02f}, 10);
  kind.add(12, section(2001), {0.03f}, 8);
  EXPECT_EQ(kind.staChn, (std::vector<int>{7, 3, 12}));
  std::vector<int> counts;
  for (const StagedSection& staged : kind.sections) counts.push_back(staged.npts);
  EXPECT_EQ(counts, (std::vector<int>{2000, 1999, 2001}));
  EXPECT_EQ(kind.npts, 2001);
  EXPECT_EQ(kind.time.dt, 0.03f);
  EXPECT_EQ(kind.nwidthValu, 15);
}

}  // namespace
}  // namespace tabulex
