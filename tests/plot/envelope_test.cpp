#include "plot/envelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

namespace tabulex::plot {
namespace {

Envelope kept(const std::vector<double>& values, double dt) {
  Envelope envelope;
  EnvelopeKeeper keeper(envelope, values.size(), dt);
  for (double v : values) keeper.add(v, 0);
  keeper.finish();
  return envelope;
}

// A long trace with a spike, a run of NaN, an infinity and repeated extremes.
std::vector<double> trace(size_t n) {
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

TEST(Envelope, LongSectionsKeepEachStretchsExtremesInOrder) {
  const std::vector<double> values = trace(99999);
  const double dt = 0.005;
  const Envelope envelope = kept(values, dt);
  EXPECT_EQ(envelope.count, values.size());

  // The same worked out plainly: per stretch the first least and first greatest finite value.
  const size_t stretch = (values.size() + kEnvelopeStretches - 1) / kEnvelopeStretches;
  std::vector<double> times, expected;
  for (size_t first = 0; first < values.size(); first += stretch) {
    size_t least = values.size(), greatest = values.size();
    for (size_t i = first; i < std::min(values.size(), first + stretch); ++i) {
      if (!std::isfinite(values[i])) continue;
      if (least == values.size() || values[i] < values[least]) least = i;
      if (greatest == values.size() || values[i] > values[greatest]) greatest = i;
    }
    if (least == values.size()) continue;
    for (size_t i : {std::min(least, greatest), std::max(least, greatest)}) {
      if (!expected.empty() && times.back() == double(i) * dt) continue;
      times.push_back(double(i) * dt);
      expected.push_back(values[i]);
    }
  }
  EXPECT_EQ(envelope.times, times);
  EXPECT_EQ(envelope.values, expected);
  EXPECT_LE(envelope.values.size(), 2 * kEnvelopeStretches);
  // The peaks of the record survive where they stood.
  EXPECT_EQ(envelope.times[std::find(expected.begin(), expected.end(), 7.5) - expected.begin()],
            12345 * dt);
  EXPECT_NE(std::find(expected.begin(), expected.end(), -9.25), expected.end());
}

// Values given as digits and decimals, the decimals changing inside a stretch, keep the same
// envelope as the numbers they stand for.
TEST(Envelope, DigitsWithTheirDecimalsGiveTheEnvelopeOfTheirNumbers) {
  const size_t n = 4 * kEnvelopeFrom;
  std::vector<double> digits(n);
  std::vector<int> decimals(n);
  std::vector<double> numbers(n);
  for (size_t i = 0; i < n; ++i) {
    decimals[i] = i % 7 == 3 ? 4 : 3;
    digits[i] = std::round(1000 * std::sin(0.01 * double(i))) * (decimals[i] == 4 ? 10 : 1);
    numbers[i] = decimal_number(digits[i], decimals[i]);
  }
  Envelope fromDigits;
  EnvelopeKeeper keeper(fromDigits, n, 0.01);
  for (size_t i = 0; i < n; ++i) keeper.add(digits[i], decimals[i]);
  keeper.finish();
  // The same values a line of 8 at a time, each line with the decimals of its values when they
  // agree (as staging hands them over), else as numbers.
  Envelope fromLines;
  EnvelopeKeeper lines(fromLines, n, 0.01);
  for (size_t first = 0; first < n; first += 8) {
    const size_t last = std::min(n, first + 8);
    const bool same = std::all_of(decimals.begin() + long(first), decimals.begin() + long(last),
                                  [&](int d) { return d == decimals[first]; });
    if (same) {
      lines.add(std::span<const double>(digits).subspan(first, last - first), decimals[first]);
    } else {
      lines.add(std::span<const double>(numbers).subspan(first, last - first), 0);
    }
  }
  lines.finish();
  const Envelope fromNumbers = kept(numbers, 0.01);
  EXPECT_EQ(fromDigits.values, fromNumbers.values);
  EXPECT_EQ(fromDigits.times, fromNumbers.times);
  EXPECT_EQ(fromLines.values, fromNumbers.values);
  EXPECT_EQ(fromLines.times, fromNumbers.times);
}

TEST(Envelope, OnlyLongSectionsWithAPositiveIntervalAreDrawnFromIt) {
  EXPECT_TRUE(drawn_from_envelope(kEnvelopeFrom + 1, 0.01));
  EXPECT_FALSE(drawn_from_envelope(kEnvelopeFrom, 0.01));  // short: every value
  EXPECT_FALSE(drawn_from_envelope(99999, 0.0));           // no times to place it at
  EXPECT_FALSE(drawn_from_envelope(99999, std::nan("")));
}

}  // namespace
}  // namespace tabulex::plot
