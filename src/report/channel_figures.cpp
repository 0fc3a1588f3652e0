/*
 * Builds plot::Figure descriptions for a channel, time traces on one side and response spectra on
 * the other, and leaves the drawing itself to the plot code. The panels of one kind share an axis
 * through a ValueScales map keyed by the kind's text. value_scales fills that map from the whole
 * record, and the figure functions only look kinds up in it, so it has to be complete before the
 * first figure is made. Where a section has an envelope, scale and trace both read the envelope in
 * place of the section's values.
 */
#include "report/channel_figures.h"

#include "plot/extremes.h"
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
  // Whatever is neither velocity nor displacement ends here, so corrected and uncorrected
  // acceleration share palette colour 0.
  return std::string(plot::palette_colour(0));
}

std::string channel_title(const model::Channel& channel) {
  return "Channel " + three_digits(channel.staChn);
}

}  // namespace

void widen_scale(ValueScales& scales, const std::string& kind, std::span<const double> values,
                 bool positiveOnly) {
  const plot::Extremes e = plot::extremes_of(values, positiveOnly);
  // Values with no extremes add no entry, so a kind without usable numbers stays absent from the
  // map and its panels keep their own range.
  if (e.empty()) return;
  // try_emplace inserts the range for a new kind and leaves an existing one untouched, to be
  // widened below: a stored (-3, 5) that meets values from -1 to 8 becomes (-3, 8).
  const auto [at, fresh] = scales.try_emplace(kind, e.least, e.greatest);
  if (fresh) return;
  at->second.first = std::min(at->second.first, e.least);
  at->second.second = std::max(at->second.second, e.greatest);
}

void use_scale(plot::Panel& panel, const ValueScales* scales, const std::string& kind) {
  if (scales == nullptr) return;
  const auto found = scales->find(kind);
  if (found != scales->end()) panel.yRange = found->second;
}

ValueScales value_scales(const model::Record& record, const Envelopes* envelopes) {
  ValueScales scales;
  for (size_t c = 0; c < record.channels.size(); ++c) {
    const model::Channel& channel = record.channels[c];
    if (channel.film)
      widen_scale(scales, std::string(film_kind(channel.volume)), channel.pairs.values);
    for (size_t s = 0; s < channel.sections.size(); ++s) {
      const model::Section& section = channel.sections[s];
      // A section that PageSink reduced to an envelope has empty values, so reading those would
      // leave its range out of the scale.
      const plot::Envelope* envelope = envelope_of(envelopes, c, s);
      widen_scale(scales, std::string(section_text(section.kind)),
                  envelope != nullptr ? std::span<const double>(envelope->values) : section.values);
    }
    for (const model::Spectrum& table : channel.spectra) {
      for (const std::vector<double>& curve : table.values) {
        widen_scale(scales, std::string(spectrum_text(table.kind)), curve, true);
      }
    }
  }
  return scales;
}

// Four digits keep the rounding tail of the product out of the label: 0.07 * 100 is
// 7.000000000000001 in doubles.
std::string damping_name(double damping) { return significant_text(damping * 100, 4) + " %"; }

std::optional<plot::Figure> trace_figure(const model::Channel& channel, const std::string& length,
                                         std::span<const plot::Envelope* const> envelopes,
                                         const ValueScales* scales) {
  plot::Figure figure;
  figure.xLabel = "time (s)";
  if (channel.film) {
    if (channel.pairs.values.empty()) return std::nullopt;
    const std::string_view kind = film_kind(channel.volume);
    plot::Panel panel{with_unit(quantity_of(kind), unit_of(kind, length)), false, {}, {}};
    use_scale(panel, scales, std::string(kind));
    panel.traces.push_back({quantity_of(kind),
                            plot::Series{channel.pairs.values, channel.pairs.times},
                            colour_of(kind)});
    figure.panels.push_back(std::move(panel));
    figure.title = channel_title(channel) + ": film pairs at their own times";
  } else {
    std::string drawn;
    for (size_t s = 0; s < channel.sections.size(); ++s) {
      const model::Section& section = channel.sections[s];
      // `envelopes` is either empty or has an entry for each section, null where there is no
      // envelope, because it is indexed by the section's own position.
      const plot::Envelope* envelope = envelopes.empty() ? nullptr : envelopes[s];
      // Whether a section is empty is asked of the source it will be drawn from; an envelope's
      // section would otherwise be skipped for its empty values.
      if (envelope == nullptr ? section.values.empty() : envelope->count == 0) continue;
      const std::string avd(section_text(section.kind));
      plot::Panel panel{with_unit(quantity_of(avd), unit_of(avd, length)), false, {}, {}};
      use_scale(panel, scales, avd);
      // Without times of their own the samples are placed by step: at a dt of 0.01 sample 200
      // falls at 2 s. A dt of zero or less is replaced by 1, which keeps the samples from all
      // landing on one time.
      plot::Series series{section.values, {}, 0.0, section.dt > 0 ? section.dt : 1.0};
      if (envelope != nullptr) series = plot::Series{envelope->values, envelope->times};
      panel.traces.push_back({quantity_of(avd), series, colour_of(avd)});
      figure.panels.push_back(std::move(panel));
      drawn += (drawn.empty() ? "" : ", ") + quantity_of(avd);
    }
    if (figure.panels.empty()) return std::nullopt;
    figure.title = channel_title(channel) + ": " + drawn + " against time";
  }
  // The height follows the panels really drawn: three sections of which two are empty give one
  // panel at the single height.
  figure.panelHeight = figure.panels.size() == 1 ? kSingleHeight : kStackedHeight;
  return figure;
}

std::optional<plot::Figure> spectra_figure(const model::Channel& channel, const std::string& length,
                                           const ValueScales* scales) {
  plot::Figure figure;
  figure.xLabel = "period (s)";
  figure.xLog = true;
  figure.legend = true;
  figure.legendTitle = "damping";
  figure.panelHeight = kSpectrumHeight;
  for (const model::Spectrum& table : channel.spectra) {
    const std::string kind(spectrum_text(table.kind));
    plot::Panel panel{with_unit(kind, unit_of(kind, length)), true, {}, {}};
    use_scale(panel, scales, kind);
    const std::vector<std::string_view> colours = plot::damping_colours(table.dampings);
    // Stops at the shorter list, so a table with five dampings and four curves gives four traces.
    for (size_t d = 0; d < table.dampings.size() && d < table.values.size(); ++d) {
      panel.traces.push_back({damping_name(table.dampings[d]),
                              plot::Series{table.values[d], table.periods},
                              std::string(colours[d])});
    }
    if (!panel.traces.empty()) figure.panels.push_back(std::move(panel));
  }
  if (figure.panels.empty()) return std::nullopt;
  figure.title = channel_title(channel) + ": response spectra against period";
  return figure;
}

}  // namespace tabulex::report
