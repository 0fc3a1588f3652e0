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

// The same, two values at a time for the usual stretch, where every value is a number or NaN:
// MINPD and MAXPD pass over a NaN in their first operand. An infinite extreme sends the stretch
// through finite_extremes.
void extremes(std::span<const double> values, double& least, double& greatest) {
#if defined(__SSE2__)
  __m128d low = _mm_set1_pd(kInfinity);
  __m128d high = _mm_set1_pd(-kInfinity);
  size_t i = 0;
  for (; i + 2 <= values.size(); i += 2) {
    const __m128d pair = _mm_loadu_pd(values.data() + i);
    low = _mm_min_pd(pair, low);
    high = _mm_max_pd(pair, high);
  }
  if (i < values.size()) {
    const __m128d last = _mm_set1_pd(values[i]);
    low = _mm_min_pd(last, low);
    high = _mm_max_pd(last, high);
  }
  least = std::min(_mm_cvtsd_f64(low), _mm_cvtsd_f64(_mm_unpackhi_pd(low, low)));
  greatest = std::max(_mm_cvtsd_f64(high), _mm_cvtsd_f64(_mm_unpackhi_pd(high, high)));
  if (least != -kInfinity && greatest != kInfinity) return;
#endif
  finite_extremes(values, least, greatest);
}

}  // namespace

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
      section_.values.push_back(values[at]);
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
