/*
 * Condenses a long section while its values stream in: add() in the header fills stretch_, flush()
 * turns each full stretch into at most two points of the section, and finish() flushes the rest
 * and marks the section as enveloped. An empty stretch_ stands for a section kept whole; add() and
 * finish() both test for it.
 */
#include "record/value_gatherer.h"

#include <algorithm>
#include <span>

#include "plot/extremes.h"

namespace tabulex {

ValueGatherer::ValueGatherer(SectionValues& section, size_t npts, bool everyValue)
    : section_(section) {
  // An interval that is not positive leaves no times to draw an envelope at.
  if (everyValue || npts <= kEnvelopeFrom || !(section.dt > 0)) {
    section_.values.reserve(npts);
    return;
  }
  // Rounded up, so that at most 768 stretches result: 99,999 values give stretches of 131.
  stretch_.resize((npts + kEnvelopeStretches - 1) / kEnvelopeStretches);
  section_.values.reserve(2 * kEnvelopeStretches);
  section_.times.reserve(2 * kEnvelopeStretches);
}

void ValueGatherer::to_numbers(double& digits, int decimals) {
  if (scale_ != 0) {
    for (size_t i = 0; i < filled_; ++i) stretch_[i] = decimal_number(stretch_[i], scale_);
    scale_ = 0;
  }
  digits = decimal_number(digits, decimals);
}

void ValueGatherer::flush() {
  const std::span<const double> values(stretch_.data(), filled_);
  const plot::Extremes e = plot::extremes_of(values);
  if (!e.empty()) {
    const size_t atLeast =
        size_t(std::find(values.begin(), values.end(), e.least) - values.begin());
    const size_t atGreatest =
        size_t(std::find(values.begin(), values.end(), e.greatest) - values.begin());
    const auto put = [&](size_t at) {
      section_.values.push_back(decimal_number(values[at], scale_));
      section_.times.push_back(static_cast<double>(first_ + at) * section_.dt);
    };
    // The earlier extreme goes first, which keeps the times increasing; a constant stretch gives
    // one point.
    put(std::min(atLeast, atGreatest));
    if (atLeast != atGreatest) put(std::max(atLeast, atGreatest));
  }
  first_ += filled_;
  filled_ = 0;
}

void ValueGatherer::finish() {
  if (stretch_.empty()) return;
  flush();
  section_.count = first_;
  section_.enveloped = true;
}

}  // namespace tabulex
