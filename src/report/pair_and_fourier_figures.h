#pragma once

#include <optional>
#include <string>
#include <vector>

#include "fourier/fas_file.h"
#include "model/record.h"
#include "plot/figure.h"
#include "report/channel_figures.h"
#include "rotd/rotd_file.h"

namespace tabulex::report {

// The damping the page draws the pair's spectra at.
inline constexpr double kPairDamping = 0.05;

// The curves of a horizontal pair's spectra at kPairDamping, periods above 0 (a log axis has no
// place for the ground's row), as columns a drawing points into.
struct PairCurves {
  int first = 0, second = 0;  // the pair's station channel numbers
  std::vector<double> periods, psa1, psa2, rotd50, rotd100;
};

// The rows of `spectra` at kPairDamping; no periods when it has none.
PairCurves pair_curves(const rotd::PairSpectra& spectra);

// A record's measures as its measures table holds them: a row per channel, the columns of
// measures/measures_row.h.
using MeasuresRows = std::vector<std::vector<std::string>>;

// What the words `measures`, `rotd` and `fourier` computed, for the page to show beside the
// channels' own drawings; each absent when its word was not given or found nothing to compute.
struct PageExtras {
  std::optional<PairCurves> pair;
  const fourier::FourierSpectra* fourier = nullptr;
  const MeasuresRows* measures = nullptr;
};

// `scales` widened by what `extras` draws: the pair's PSA on the scale of the channels' PSA, the
// Fourier amplitudes of every channel on one scale of their own.
void widen_by_extras(ValueScales& scales, const PageExtras* extras);

// RotD50 and RotD100 beside the two components' PSA, on log-log axes against the period, with a
// legend, RotD50 in the colour 5 % curves have on every page; none when there is no period to
// draw. The figure points into `curves`. `scales`, when given, sets the value axis.
std::optional<plot::Figure> pair_figure(const PairCurves& curves, const std::string& length,
                                        const ValueScales* scales = nullptr);

// The Fourier amplitude of `channel` on log-log axes against the frequency, the smoothed curve
// drawn over the unsmoothed one, with a legend; none when `extras` holds no spectrum of it. The
// figure points into `extras`. `scales`, when given, sets the value axis.
std::optional<plot::Figure> fourier_figure(const PageExtras* extras, const model::Channel& channel,
                                           const std::string& length,
                                           const ValueScales* scales = nullptr);

}  // namespace tabulex::report
