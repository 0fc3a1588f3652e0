#include "record/value_gatherer.h"

#include <algorithm>
#include <limits>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tabulex {

ValueGatherer::ValueGatherer(SectionValues& section, size_t npts, bool everyValue)
    : section_(section) {
  // An interval that is not positive leaves no times to draw an envelope at.
  if (everyValue || npts <= kEnvelopeFrom || !(section.dt > 0)) {
    section_.values.reserve(npts);
    return;
  }
  stretch_.resize((npts + kEnvelopeStretches - 1) / kEnvelopeStretches);
  section_.values.reserve(2 * kEnvelopeStretches);
  section_.times.reserve(2 * kEnvelopeStretches);
}

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The least and greatest of the finite values; least > greatest when there is none.
void finite_extremes(std::span<const double> values, double& least, double& greatest) {
  least = kInfinity;
  greatest = -kInfinity;
  for (const double value : values) {
    if (value - value != 0) continue;  // no number, or infinite
    least = std::min(least, value);
    greatest = std::max(greatest, value);
  }
}

// The same, four values at a time in two pairs of lanes, for the usual stretch, where every
// value is a number or NaN: MINPD and MAXPD pass over a NaN in their first operand. An infinite
// extreme sends the stretch through finite_extremes.
void extremes(std::span<const double> values, double& least, double& greatest) {
#if defined(__SSE2__)
  __m128d low[2] = {_mm_set1_pd(kInfinity), _mm_set1_pd(kInfinity)};
  __m128d high[2] = {_mm_set1_pd(-kInfinity), _mm_set1_pd(-kInfinity)};
  size_t i = 0;
  for (; i + 4 <= values.size(); i += 4) {
    for (size_t lane = 0; lane < 2; ++lane) {
      const __m128d pair = _mm_loadu_pd(values.data() + i + 2 * lane);
      low[lane] = _mm_min_pd(pair, low[lane]);
      high[lane] = _mm_max_pd(pair, high[lane]);
    }
  }
  for (; i < values.size(); ++i) {
    const __m128d one = _mm_set1_pd(values[i]);
    low[0] = _mm_min_pd(one, low[0]);
    high[0] = _mm_max_pd(one, high[0]);
  }
  const __m128d lowest = _mm_min_pd(low[0], low[1]);
  const __m128d highest = _mm_max_pd(high[0], high[1]);
  least = std::min(_mm_cvtsd_f64(lowest), _mm_cvtsd_f64(_mm_unpackhi_pd(lowest, lowest)));
  greatest = std::max(_mm_cvtsd_f64(highest), _mm_cvtsd_f64(_mm_unpackhi_pd(highest, highest)));
  if (least != -kInfinity && greatest != kInfinity) return;
#endif
  finite_extremes(values, least, greatest);
}

}  // namespace

void ValueGatherer::to_numbers(double& digits, int decimals) {
  if (scale_ != 0) {
    for (size_t i = 0; i < filled_; ++i) stretch_[i] = decimal_number(stretch_[i], scale_);
    scale_ = 0;
  }
  digits = decimal_number(digits, decimals);
}

void ValueGatherer::flush() {
  const std::span<const double> values(stretch_.data(), filled_);
  double least = 0;
  double greatest = 0;
  extremes(values, least, greatest);
  if (least <= greatest) {
    const size_t atLeast = size_t(std::find(values.begin(), values.end(), least) - values.begin());
    const size_t atGreatest =
        size_t(std::find(values.begin(), values.end(), greatest) - values.begin());
    const auto put = [&](size_t at) {
      section_.values.push_back(decimal_number(values[at], scale_));
      section_.times.push_back(static_cast<double>(first_ + at) * section_.dt);
    };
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
