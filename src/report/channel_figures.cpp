#include "report/channel_figures.h"

#include "plot/palette.h"
#include "report/record_units.h"
#include "support/data_kinds.h"
#include "support/number_text.h"
#include "support/text_util.h"

namespace tabulex::report {
namespace {

// Plot area heights: one panel alone gets more room than each of a stack.
constexpr int kSingleHeight = 190;
constexpr int kStackedHeight = 140;
constexpr int kSpectrumHeight = 170;

// Acceleration, velocity and displacement keep their colours from channel to channel.
std::string colour_of(std::string_view avd) {
  if (avd == section_text(SectionKind::velocity)) return std::string(plot::palette_colour(1));
  if (avd == section_text(SectionKind::displacement)) return std::string(plot::palette_colour(2));
  return std::string(plot::palette_colour(0));
}

std::string channel_title(const ChannelRecord& channel) {
  return "Channel " + three_digits(channel.staChn);
}

}  // namespace

std::string damping_name(double damping) { return significant_text(damping * 100, 4) + " %"; }

std::optional<plot::Figure> trace_figure(const ChannelRecord& channel, const std::string& length) {
  plot::Figure figure;
  figure.xLabel = "time (s)";
  if (channel.film) {
    if (channel.pairs.values.empty()) return std::nullopt;
    const std::string_view kind = film_kind(channel.volume);
    plot::Panel panel{with_unit(quantity_of(kind), unit_of(kind, length)), false, {}};
    panel.traces.push_back({quantity_of(kind),
                            plot::Series{channel.pairs.values, channel.pairs.times},
                            colour_of(kind)});
    figure.panels.push_back(std::move(panel));
    figure.title = channel_title(channel) + ": film pairs at their own times";
  } else {
    std::string drawn;
    for (const SectionValues& section : channel.sections) {
      if (section.points() == 0) continue;
      plot::Panel panel{
          with_unit(quantity_of(section.avd), unit_of(section.avd, length)), false, {}};
      plot::Series series{section.values, {}, 0.0, section.dt > 0 ? section.dt : 1.0};
      if (section.enveloped) series = plot::Series{section.values, section.times};
      panel.traces.push_back({quantity_of(section.avd), series, colour_of(section.avd)});
      figure.panels.push_back(std::move(panel));
      drawn += (drawn.empty() ? "" : ", ") + quantity_of(section.avd);
    }
    if (figure.panels.empty()) return std::nullopt;
    figure.title = channel_title(channel) + ": " + drawn + " against time";
  }
  figure.panelHeight = figure.panels.size() == 1 ? kSingleHeight : kStackedHeight;
  return figure;
}

std::optional<plot::Figure> spectra_figure(const ChannelRecord& channel,
                                           const std::string& length) {
  plot::Figure figure;
  figure.xLabel = "period (s)";
  figure.xLog = true;
  figure.legend = true;
  figure.panelHeight = kSpectrumHeight;
  for (const SpectrumValues& table : channel.spectra) {
    plot::Panel panel{with_unit(table.kind, unit_of(table.kind, length)), true, {}};
    for (size_t d = 0; d < table.dampings.size() && d < table.values.size(); ++d) {
      panel.traces.push_back({damping_name(table.dampings[d]),
                              plot::Series{table.values[d], table.periods},
                              std::string(plot::palette_colour(d))});
    }
    if (!panel.traces.empty()) figure.panels.push_back(std::move(panel));
  }
  if (figure.panels.empty()) return std::nullopt;
  figure.title = channel_title(channel) + ": response spectra against period";
  return figure;
}

}  // namespace tabulex::report
