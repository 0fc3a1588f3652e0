#pragma once

#include <span>
#include <vector>

#include "model/record.h"

namespace tabulex {

// Spectrum kinds in the order their files are written.
inline constexpr SpectrumKind kComputedKinds[] = {SpectrumKind::Sa, SpectrumKind::Sv,
                                                  SpectrumKind::Sd, SpectrumKind::PSV};

// The response spectra of the ground acceleration `acc` sampled at `dt` seconds, one table per
// kind of kComputedKinds, each `values[d][p]` for dampings[d] and periods[p]:
//   Sd = max |u|, Sv = max |u'|, Sa = max |u'' + ag|, PSV = (2 pi / T) Sd,
// of an oscillator at rest at the first sample, the maxima taken at the samples over the
// record's duration (no free vibration after it). Units follow those of `acc` (cm/s2 gives cm/s
// and cm). Periods shorter than kIntervalsPerPeriod intervals are stepped on the record
// resampled by upsample(). The oscillators are shared out among `threads` threads (0: one per
// processor). `acc` holds no NaN, `dt` > 0, every period > 0 and every damping 0 to below 1.
std::vector<model::Spectrum> response_spectra(std::span<const double> acc, double dt,
                                              std::span<const double> periods,
                                              std::span<const double> dampings, int threads = 0);

}  // namespace tabulex
