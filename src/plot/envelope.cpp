/*
 * Gathers samples in a buffer of fixed length and reduces each full one to its extremes, one or
 * two points with times. The first sample number runs on from stretch to stretch and gives those
 * times. finish writes the partly filled rest and sets the count, so it comes last.
 */
#include "plot/envelope.h"

#include <algorithm>
#include <span>

#include "plot/extremes.h"

namespace tabulex::plot {

EnvelopeKeeper::EnvelopeKeeper(Envelope& envelope, size_t npts, double dt)
    : envelope_(envelope), dt_(dt) {
  // Rounded up: 3073 values give stretches of 5. At least 1, since add stores a value before it
  // looks whether the buffer is full.
  stretch_.resize(std::max<size_t>(1, (npts + kEnvelopeStretches - 1) / kEnvelopeStretches));
  envelope_.values.reserve(2 * kEnvelopeStretches);
  envelope_.times.reserve(2 * kEnvelopeStretches);
}

void EnvelopeKeeper::to_numbers(double& digits, int decimals) {
  if (scale_ != 0) {
    for (size_t i = 0; i < filled_; ++i) stretch_[i] = decimal_number(stretch_[i], scale_);
    scale_ = 0;
  }
  digits = decimal_number(digits, decimals);
}

void EnvelopeKeeper::flush() {
  const std::span<const double> values(stretch_.data(), filled_);
  // Undivided digits compare correctly because the whole stretch shares one scale.
  const Extremes e = extremes_of(values);
  if (!e.empty()) {
    const size_t atLeast =
        size_t(std::find(values.begin(), values.end(), e.least) - values.begin());
    const size_t atGreatest =
        size_t(std::find(values.begin(), values.end(), e.greatest) - values.begin());
    const auto put = [&](size_t at) {
      envelope_.values.push_back(decimal_number(values[at], scale_));
      envelope_.times.push_back(static_cast<double>(first_ + at) * dt_);
    };
    put(std::min(atLeast, atGreatest));
    if (atLeast != atGreatest) put(std::max(atLeast, atGreatest));
  }
  // Advances even when no value was finite, so that later times stay right.
  first_ += filled_;
  filled_ = 0;
}

void EnvelopeKeeper::finish() {
  flush();
  envelope_.count = first_;
}

}  // namespace tabulex::plot
