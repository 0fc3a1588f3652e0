#include "report/pair_and_fourier_figures.h"

#include "fourier/amplitude_spectrum.h"
#include "plot/palette.h"
#include "report/channel_figures.h"
#include "report/record_units.h"
#include "support/number_text.h"
#include "support/text_util.h"

namespace tabulex::report {
namespace {

constexpr int kPairHeight = 220;
constexpr int kFourierHeight = 190;

std::string palette_text(size_t n) { return std::string(plot::palette_colour(n)); }

}  // namespace

PairCurves pair_curves(const rotd::PairSpectra& spectra) {
  PairCurves curves;
  curves.first = spectra.first;
  curves.second = spectra.second;
  for (const rotd::RotdRow& row : spectra.rows) {
    if (row.damping != kPairDamping || !(row.period > 0)) continue;
    curves.periods.push_back(row.period);
    curves.psa1.push_back(row.psa1);
    curves.psa2.push_back(row.psa2);
    curves.rotd50.push_back(row.rotd50_psa);
    curves.rotd100.push_back(row.rotd100_psa);
  }
  return curves;
}

std::optional<plot::Figure> pair_figure(const PairCurves& curves, const std::string& length) {
  if (curves.periods.empty()) return std::nullopt;
  plot::Figure figure;
  figure.xLabel = "period (s)";
  figure.xLog = true;
  figure.legend = true;
  figure.panelHeight = kPairHeight;
  plot::Panel panel{with_unit("PSA", unit_of("PSA", length)), true, {}, {}};
  const auto add = [&](const std::string& name, const std::vector<double>& values, size_t c) {
    panel.traces.push_back({name, plot::Series{values, curves.periods}, palette_text(c)});
  };
  add("channel " + three_digits(curves.first), curves.psa1, 0);
  add("channel " + three_digits(curves.second), curves.psa2, 1);
  add("RotD50", curves.rotd50, 2);
  add("RotD100", curves.rotd100, 6);
  figure.panels.push_back(std::move(panel));
  figure.title = "Channels " + three_digits(curves.first) + " and " + three_digits(curves.second) +
                 ": RotD50 and RotD100 at " + damping_name(kPairDamping) +
                 " beside their PSA against period";
  return figure;
}

std::optional<plot::Figure> fourier_figure(const PageExtras* extras, const model::Channel& channel,
                                           const std::string& length) {
  if (extras == nullptr || extras->fourier == nullptr) return std::nullopt;
  for (const fourier::ChannelFourier& c : extras->fourier->channels) {
    if (c.channel != &channel) continue;
    const fourier::AmplitudeSpectrum& s = c.spectrum;
    plot::Figure figure;
    figure.xLabel = "frequency (Hz)";
    figure.xLog = true;
    figure.legend = true;
    figure.panelHeight = kFourierHeight;
    // The velocity's unit: an acceleration times seconds.
    plot::Panel panel{with_unit("Fourier amplitude", unit_of("V", length)), true, {}, {}};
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
