#pragma once

#include <array>
#include <span>
#include <vector>

#include "model/record.h"
#include "support/data_kinds.h"

namespace tabulex {

// The response spectra of one record on one grid: for each kind, values[d][p] for dampings[d]
// and periods[p].
struct ResponseSpectra {
  std::vector<double> periods, dampings;
  std::array<std::vector<std::vector<double>>, kSpectrumKinds.size()> tables;

  std::vector<std::vector<double>>& values(SpectrumKind kind) {
    return tables[static_cast<size_t>(kind)];
  }
  const std::vector<std::vector<double>>& values(SpectrumKind kind) const {
    return tables[static_cast<size_t>(kind)];
  }
  // The kind's table as a channel holds it.
  model::Spectrum table(SpectrumKind kind) const;
};

// The response spectra of the ground acceleration `acc` sampled at `dt` seconds:
//   Sd = max |u|, Sv = max |u'|, Sa = max |u'' + ag|, PSV = (2 pi / T) Sd, PSA = (2 pi / T)^2 Sd,
// of an oscillator at rest at the first sample, the maxima taken over the record's duration (no
// free vibration after it). Units follow those of `acc` (cm/s2 gives cm/s and cm). The record is
// taken as band-limited: each oscillator is stepped on BandLimitedRecord::stepped() at its
// step_factor(), the peaks between samples included. Period 0, and any period under a hundredth
// of `dt`, is the ground itself: Sa and PSA the largest |acc| at the samples, Sv, Sd and PSV 0.
// The oscillators are shared out among `threads` threads (0: as many as the work is worth, up to
// one per processor). `acc` holds no NaN, `dt` > 0, every period >= 0 and every damping 0 to
// below 1.
ResponseSpectra response_spectra(std::span<const double> acc, double dt,
                                 std::span<const double> periods, std::span<const double> dampings,
                                 int threads = 0);

}  // namespace tabulex
