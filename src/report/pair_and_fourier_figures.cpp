/*
 * Prepares and draws what a page shows beyond a channel's own tables: the spectra of a horizontal
 * pair against period and a channel's Fourier amplitude against frequency. pair_curves first picks
 * the plottable rows out of the RotD results, widen_by_extras then adds these curves to the page's
 * scales, and the two figure functions read the finished scales. The order matters, since a figure
 * made before the widening could get too narrow an axis.
 */
#include "report/pair_and_fourier_figures.h"

#include <array>
#include <string_view>

#include "fourier/amplitude_spectrum.h"
#include "plot/palette.h"
#include "report/channel_figures.h"
#include "report/record_units.h"
#include "support/data_kinds.h"
#include "support/number_text.h"
#include "support/text_util.h"

namespace tabulex::report {
namespace {

constexpr int kPairHeight = 220;
constexpr int kFourierHeight = 190;
// The kind the page's scales keep the Fourier amplitudes under, which no spectrum kind has.
constexpr const char* kFourierKind = "Fourier amplitude";

std::string palette_text(size_t n) { return std::string(plot::palette_colour(n)); }

}  // namespace

PairCurves pair_curves(const rotd::PairSpectra& spectra) {
  PairCurves curves;
  curves.first = spectra.first;
  curves.second = spectra.second;
  for (const rotd::RotdRow& row : spectra.rows) {
    // The damping must equal kPairDamping exactly. Writing the period test as a negation also
    // drops NaN, besides the zero and negative periods that a log axis can't place. The vectors
    // below grow together, so one index means one row in all of them.
    if (row.damping != kPairDamping || !(row.period > 0)) continue;
    curves.periods.push_back(row.period);
    curves.psa1.push_back(row.psa1);
    curves.psa2.push_back(row.psa2);
    curves.rotd50.push_back(row.rotd50_psa);
    curves.rotd100.push_back(row.rotd100_psa);
  }
  return curves;
}

void widen_by_extras(ValueScales& scales, const PageExtras* extras) {
  if (extras == nullptr) return;
  if (extras->pair) {
    // The pair goes under the same kind as the channels' own PSA tables, so both share one axis:
    // if those span 0.1 to 400 and RotD100 reaches 450, every PSA panel runs from 0.1 to 450.
    const std::string psa(spectrum_text(SpectrumKind::PSA));
    for (const auto* curve : {&extras->pair->psa1, &extras->pair->psa2, &extras->pair->rotd50,
                              &extras->pair->rotd100}) {
      widen_scale(scales, psa, *curve, true);
    }
  }
  if (extras->fourier == nullptr) return;
  for (const fourier::ChannelFourier& c : extras->fourier->channels) {
    // Both curves are drawn in one panel, so both must widen its scale.
    widen_scale(scales, kFourierKind, c.spectrum.amplitudes, true);
    widen_scale(scales, kFourierKind, c.spectrum.smoothed, true);
  }
}

std::optional<plot::Figure> pair_figure(const PairCurves& curves, const std::string& length,
                                        const ValueScales* scales) {
  // Happens when pair_curves found no row at the pair's damping with a positive period.
  if (curves.periods.empty()) return std::nullopt;
  plot::Figure figure;
  figure.xLabel = "period (s)";
  figure.xLog = true;
  figure.legend = true;
  figure.panelHeight = kPairHeight;
  const std::string psa(spectrum_text(SpectrumKind::PSA));
  plot::Panel panel{with_unit(psa, unit_of(psa, length)), true, {}, {}};
  use_scale(panel, scales, psa);
  const auto add = [&](const std::string& name, const std::vector<double>& values,
                       std::string_view colour) {
    panel.traces.push_back({name, plot::Series{values, curves.periods}, std::string(colour)});
  };
  add("channel " + three_digits(curves.first), curves.psa1, plot::palette_colour(0));
  add("channel " + three_digits(curves.second), curves.psa2, plot::palette_colour(1));
  // Asks for the colours of a list holding just this damping and takes the only one, so RotD50 is
  // coloured by its damping and not by a fixed palette place.
  add("RotD50", curves.rotd50, plot::damping_colours(std::array{kPairDamping}).front());
  add("RotD100", curves.rotd100, plot::palette_colour(6));
  figure.panels.push_back(std::move(panel));
  figure.title = "Channels " + three_digits(curves.first) + " and " + three_digits(curves.second) +
                 ": RotD50 and RotD100 at " + damping_name(kPairDamping) +
                 " beside their PSA against period";
  return figure;
}

std::optional<plot::Figure> fourier_figure(const PageExtras* extras, const model::Channel& channel,
                                           const std::string& length, const ValueScales* scales) {
  if (extras == nullptr || extras->fourier == nullptr) return std::nullopt;
  for (const fourier::ChannelFourier& c : extras->fourier->channels) {
    // Channels are matched by address, not by number: `channel` must be the very object that the
    // Fourier results point to, and a copy of it would find no figure.
    if (c.channel != &channel) continue;
    const fourier::AmplitudeSpectrum& s = c.spectrum;
    plot::Figure figure;
    figure.xLabel = "frequency (Hz)";
    figure.xLog = true;
    figure.legend = true;
    figure.panelHeight = kFourierHeight;
    // The velocity's unit: an acceleration times seconds.
    plot::Panel panel{with_unit(kFourierKind, unit_of("V", length)), true, {}, {}};
    use_scale(panel, scales, kFourierKind);
    // The unsmoothed curve goes in first, for the smoothed one to lie over it as the title says.
    panel.traces.push_back(
        {"unsmoothed", plot::Series{s.amplitudes, s.frequencies}, palette_text(5)});
    panel.traces.push_back({"smoothed", plot::Series{s.smoothed, s.frequencies}, palette_text(0)});
    figure.panels.push_back(std::move(panel));
    figure.title = "Channel " + three_digits(channel.staChn) +
                   ": Fourier amplitude against frequency, Konno-Ohmachi smoothed (b = " +
                   significant_text(fourier::kKonnoOhmachiB, 3) + ") over unsmoothed";
    return figure;
  }
  return std::nullopt;
}

}  // namespace tabulex::report
