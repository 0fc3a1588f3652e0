#pragma once

#include <cstddef>
#include <vector>

#include "record/record_data.h"

namespace tabulex {

// An envelope holds the extremes of this many stretches of a section: about three to each pixel
// column of the widest drawing of a trace.
inline constexpr size_t kEnvelopeStretches = 2048;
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

  [[gnu::always_inline]] void add(double value) {
    if (stretch_.empty()) {
      section_.values.push_back(value);
      return;
    }
    stretch_[filled_] = value;
    if (++filled_ == stretch_.size()) flush();
  }

  // Called once the last value is in.
  void finish();

 private:
  void flush();

  SectionValues& section_;
  std::vector<double> stretch_;  // the values of the current stretch; none when all are kept
  size_t filled_ = 0;            // of stretch_
  size_t first_ = 0;             // the sample number of stretch_[0]
};

}  // namespace tabulex
