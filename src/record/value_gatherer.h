#pragma once

#include <cstddef>
#include <vector>

#include "record/decimal_number.h"
#include "record/record_data.h"

namespace tabulex {

// An envelope holds the extremes of this many stretches of a section: a few more than the pixel
// columns of a trace's plot (666), so that each column still shows its own least and greatest.
inline constexpr size_t kEnvelopeStretches = 768;
// Sections of up to this many values are kept whole even when only a drawing needs them.
inline constexpr size_t kEnvelopeFrom = 4 * kEnvelopeStretches;

// Takes the numbers of a section as the staging reads them. It keeps every value, unless only a
// drawing needs them (RecordData::everyValue false) and the section is long: then it keeps the
// section's envelope, the least and the greatest finite value of each stretch of consecutive
// samples, in the order they came, with their times. Every peak survives and the drawing looks
// the same, while a record of 50 x 3 x 99,999 values takes a few megabytes instead of 120.
class ValueGatherer {
 public:
  ValueGatherer(SectionValues& section, size_t npts, bool everyValue);

  // The value decimal_number(digits, decimals): a number given with decimals 0.
  [[gnu::always_inline]] void add(double digits, int decimals = 0) {
    if (stretch_.empty()) {
      section_.values.push_back(decimals == 0 ? digits : decimal_number(digits, decimals));
      return;
    }
    // A stretch is compared in units of its first value's decimals, so that the usual stretch,
    // all its values with the same decimals, costs no division but for its extremes.
    if (filled_ == 0) scale_ = decimals;
    if (decimals != scale_ && digits == digits) to_numbers(digits, decimals);
    stretch_[filled_] = digits;
    if (++filled_ == stretch_.size()) flush();
  }

  // Called once the last value is in.
  void finish();

 private:
  void flush();
  // Turns the stretch so far into numbers (scale 0), and `digits` of `decimals` with it.
  void to_numbers(double& digits, int decimals);

  SectionValues& section_;
  // The values of the current stretch, each decimal_number(stretch_[i], scale_); none when
  // every value is kept.
  std::vector<double> stretch_;
  int scale_ = 0;
  size_t filled_ = 0;  // of stretch_
  size_t first_ = 0;   // the sample number of stretch_[0]
};

}  // namespace tabulex
