/*
 * Writes a record as one HTML document by appending markup to a string, section after section. The
 * streaming record_page_html sets the order: title, errors, channel table and measures first, then
 * the value scales over the whole record, then the drawings that depend on them. Between channels
 * it hands the filled buffer to the caller and starts it afresh, while the overload that returns a
 * string just joins those parts. The helpers exchange ready markup, so record texts are escaped
 * where they enter it and not again later. The channel table links to the channel sections through
 * ids that both build with channel_id.
 */
#include "report/page_html.h"

#include <cmath>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "formats/volume3_layout.h"
#include "formats/volume_layout.h"
#include "measures/measures_row.h"
#include "measures/record_text.h"
#include "model/stated_units.h"
#include "plot/escape.h"
#include "report/channel_figures.h"
#include "report/page_style.h"
#include "report/peaks.h"
#include "report/record_units.h"
#include "support/data_kinds.h"
#include "support/number_text.h"
#include "support/text_util.h"

namespace tabulex::report {
namespace {

using plot::xml_escaped;

// Peaks and intervals are shown to this many significant digits.
constexpr int kShownDigits = 4;
// Six digits show a step such as 0.0078125 s whole, which four would round.
constexpr int kIntervalDigits = 6;
// The page goes out in parts of about half this size: a channel's section of the page is
// seldom larger, so the part is rarely moved to grow.
constexpr size_t kPartBytes = 128 * 1024;

// The text header line (numbered from 1) that names a channel: the one the log shows for every
// channel. The lines before it, from line 2, name the event, the station and its site.
int channel_line(int volume) {
  // Volume 3 has a constant of its own here instead of a VolumeLayout entry. A volume without a
  // layout gives 0, which makes the loop in title_block print no lines.
  if (volume == 3) return kV3LineEveryChannel;
  const VolumeLayout* layout = layout_of(volume);
  return layout == nullptr ? 0 : layout->channelLine;
}

std::string header_line(const model::Channel& channel, int number) {
  // The test for numbers below 1 comes before the cast, since a negative number turned into size_t
  // would become a huge index. A line the header doesn't have reads as empty.
  if (number < 1 || size_t(number) > channel.textHeader.size()) return {};
  return std::string(trim_right(channel.textHeader[size_t(number) - 1]));
}

std::string volume_words(int volume) {
  switch (volume) {
    case 0:
      return "volume 0, raw data";
    case 1:
      return "volume 1, uncorrected acceleration";
    case 2:
      return "volume 2, corrected acceleration, velocity and displacement";
    case 3:
      return "volume 3, response spectra";
    default:
      return "volume not recognised";
  }
}

std::string channel_id(const model::Channel& channel, size_t index) {
  // The position makes the id unique even when two channels carry the same station channel number.
  // The table's link and the section's id must both come from here, or the link leads nowhere.
  return "chn" + three_digits(channel.staChn) + "-" + std::to_string(index + 1);
}

std::string number(double value, int digits) {
  return xml_escaped(significant_text(value, digits));
}

void title_block(std::string& out, const model::Record& record) {
  out += "<header>\n<h1>" + xml_escaped(record.input) + "</h1>\n";
  const size_t n = record.channels.size();
  // A file of another program's format says which reader read it; the program's own say nothing.
  const std::string reader = record.format.empty() || record.format == "relmo"
                                 ? ""
                                 : " &middot; " + xml_escaped(record.format) + " file";
  out += "<p class=\"facts\">" + xml_escaped(volume_words(record.volume)) + " &middot; " +
         std::to_string(n) + (n == 1 ? " channel" : " channels") + reader + "</p>\n";
  if (n > 0) {
    const model::Channel& first = record.channels.front();
    std::string lines;
    for (int k = 2; k < channel_line(first.volume); ++k) {
      const std::string line = header_line(first, k);
      // The line breaks survive in the browser because the .lines style sets white-space to
      // pre-wrap.
      if (!line.empty()) lines += xml_escaped(line) + "\n";
    }
    if (!lines.empty()) out += "<div class=\"lines\">" + lines + "</div>\n";
  }
  out += "</header>\n";
}

// What the record's format tells of a channel, items separated by a middle dot: "K-NET XYZ001
// · N-S, azimuth 0° · start 2003-01-02T04:05:15.000Z · ...". Empty when it tells nothing (the
// program's own files).
std::string metadata_line(const model::ChannelMetadata& m) {
  // The parts given, `gap` between them.
  const auto spaced = [](const std::vector<std::string>& parts, std::string_view gap) {
    std::string text;
    for (const std::string& part : parts) {
      // Empty parts are skipped together with their gap. As the inner lists below pass through
      // here again, a group with nothing in it leaves no stray separator in the whole line.
      if (!part.empty()) text += (text.empty() ? "" : std::string(gap)) + part;
    }
    return text;
  };
  const auto shown = [](std::string_view name, const std::optional<double>& value,
                        std::string_view unit) {
    // Asks whether a value was given, not whether it is zero, so an azimuth of 0 is still shown.
    return value ? std::string(name) + shortest_text(*value) + std::string(unit) : std::string();
  };
  // One coordinate alone places no station, so both must be given.
  const bool place = m.latitude && m.longitude;
  return spaced(
      {spaced({m.network, m.station}, " "),
       spaced({m.component, shown("azimuth ", m.azimuth, "\u00B0")}, ", "),
       m.startTime.empty() ? "" : "start " + m.startTime,
       place ? "station " + shortest_text(*m.latitude) + ", " + shortest_text(*m.longitude) : "",
       spaced(
           {m.eventTime.empty() ? "" : "event " + m.eventTime, shown("magnitude ", m.magnitude, ""),
            shown("epicentral distance ", m.epicentralDistance, " km")},
           ", ")},
      " \u00B7 ");
}

void error_list(std::string& out, const std::vector<std::string>& errors) {
  if (errors.empty()) return;
  out +=
      "<section class=\"errors\">\n<h2>Errors (" + std::to_string(errors.size()) +
      ")</h2>\n<p>The conversion went on after these; its outputs cannot be trusted.</p>\n<ol>\n";
  for (const std::string& error : errors) out += "<li>" + xml_escaped(error) + "</li>\n";
  out += "</ol>\n</section>\n";
}

// A list of per-section texts shortened to one when they are all the same.
std::string joined_or_one(const std::vector<std::string>& texts) {
  // The texts are ready markup and go out unescaped; an empty list becomes an en dash.
  if (texts.empty()) return "&#8211;";
  std::string out;
  bool same = true;
  for (const std::string& t : texts) same = same && t == texts.front();
  // Three sections of 2000 points show a single 2000, while 2000, 2000 and 1999 show all three on
  // separate lines.
  if (same) return texts.front();
  for (const std::string& t : texts) out += (out.empty() ? "" : "<br>") + t;
  return out;
}

// "acceleration -123.5 cm/s² at 6.66 s"; a spectrum's peak ends with its damping: ", 5 %", also
// when that damping has no value (a damping block missing from a volume 3 file).
std::string peak_text(const std::string& name, const std::optional<Peak>& peak,
                      const std::string& unit, std::string_view at_unit,
                      const std::string& damping = {}) {
  std::string said;
  if (!damping.empty()) {
    said = ", " + xml_escaped(damping);  // "5 %" stays on one line
    // The search starts at 2 to pass over the leading comma and space, where the line may still
    // break: ", 5 %" becomes ", 5&nbsp;%".
    for (size_t at = said.find(' ', 2); at != std::string::npos; at = said.find(' ', at)) {
      said.replace(at, 1, "&nbsp;");
    }
  }
  if (!peak) return xml_escaped(name) + ": no value" + said;
  std::string text = xml_escaped(name) + " " + number(peak->value, kShownDigits);
  if (!unit.empty()) text += "&nbsp;" + xml_escaped(unit);
  text += "&nbsp;at&nbsp;" + number(peak->at, kShownDigits) + "&nbsp;" + std::string(at_unit);
  return text + said;
}

struct Cells {
  std::string points, interval, peaks;
};

// The envelopes of a channel's sections, null for a section drawn from its values.
std::vector<const plot::Envelope*> section_envelopes(const Envelopes* envelopes, size_t index,
                                                     const model::Channel& channel) {
  // Keeps one entry per section, nulls included, so that index s means the same section here, in
  // channel_cells and in trace_figure. The pointers lead into the caller's map and hold only while
  // its entries stay.
  std::vector<const plot::Envelope*> out;
  for (size_t s = 0; s < channel.sections.size(); ++s) {
    out.push_back(envelope_of(envelopes, index, s));
  }
  return out;
}

// Collects one text per film trace, section or spectrum and then joins them into the three cells
// of the channel's table row. Points and intervals shrink to one text when they agree; peaks are
// listed in full, since each names its own quantity.
Cells channel_cells(const model::Channel& channel, const std::string& length,
                    std::span<const plot::Envelope* const> envelopes) {
  Cells cells;
  std::vector<std::string> points, intervals, peaks;
  if (channel.film) {
    const std::string_view kind = film_kind(channel.volume);
    points.push_back(std::to_string(channel.pairs.values.size()) + " pairs");
    intervals.push_back("unequal (film)");
    peaks.push_back(peak_text(quantity_of(kind), peak_of(channel.pairs.values, channel.pairs.times),
                              unit_of(kind, length), "s"));
  }
  for (size_t s = 0; s < channel.sections.size(); ++s) {
    const model::Section& section = channel.sections[s];
    // Indexed without a test for an empty span, unlike in trace_figure: the caller must pass an
    // entry for every section, as section_envelopes does.
    const plot::Envelope* envelope = envelopes[s];
    const std::string avd(section_text(section.kind));
    // The envelope's count stands for the samples read, as the values of such a section are empty.
    points.push_back(std::to_string(envelope != nullptr ? envelope->count : section.values.size()));
    intervals.push_back(number(section.dt, kIntervalDigits) + "&nbsp;s");
    peaks.push_back(
        peak_text(quantity_of(avd), peak_of(section, envelope), unit_of(avd, length), "s"));
  }
  for (const model::Spectrum& table : channel.spectra) {
    // Periods are counted only for a channel with neither sections nor film pairs, so that the
    // column doesn't mix them with time samples. Such a channel has no interval text either and
    // shows a dash there.
    if (channel.sections.empty() && !channel.film) {
      points.push_back(std::to_string(table.periods.size()) + " periods");
    }
    const std::string kind(spectrum_text(table.kind));
    // When no damping is found the peak is shown without one.
    const std::optional<size_t> d = nearest_five_percent(table.dampings);
    peaks.push_back(peak_text(kind, peak_of(table), unit_of(kind, length), "s",
                              d ? damping_name(table.dampings[*d]) : std::string()));
  }
  cells.points = joined_or_one(points);
  cells.interval = joined_or_one(intervals);
  for (const std::string& p : peaks) cells.peaks += (cells.peaks.empty() ? "" : "<br>") + p;
  return cells;
}

void channel_table(std::string& out, const model::Record& record, const Envelopes* envelopes) {
  if (record.channels.empty()) return;
  out +=
      "<section>\n<h2>Channels</h2>\n<table>\n<thead><tr><th>Chn</th><th>Channel</th>"
      "<th class=\"num\">Points</th><th class=\"num\">Interval</th><th>Peak values</th>"
      "</tr></thead>\n<tbody>\n";
  for (size_t i = 0; i < record.channels.size(); ++i) {
    const model::Channel& channel = record.channels[i];
    const Cells cells = channel_cells(channel, model::units_of(channel).length,
                                      section_envelopes(envelopes, i, channel));
    // The cells are markup already and go in as they are; the naming line is plain text from the
    // record and is escaped here.
    out += "<tr><td><a href=\"#" + channel_id(channel, i) + "\">" + three_digits(channel.staChn) +
           "</a></td><td>" + xml_escaped(naming_line(channel)) + "</td><td class=\"num\">" +
           cells.points + "</td><td class=\"num\">" + cells.interval + "</td><td>" + cells.peaks +
           "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n";
  if (record.channels.size() > 1) {
    out +=
        "<p class=\"note\">The plots of one kind share one value scale on this page, so the "
        "channels compare at a glance.</p>\n";
  }
  out += "</section>\n";
}

// The measures table turned on its side: a row per measure, a column per channel; measures no
// channel has are left out, and so are the station channel and the naming line, which head the
// columns and the channel table.
void measures_table(std::string& out, const model::Record& record, const MeasuresRows& rows) {
  if (rows.empty()) return;
  out +=
      "<section>\n<h2>Measures</h2>\n<table class=\"measures\">\n<thead><tr><th>Measure</th>"
      "<th>Unit</th>";
  // Row i of `rows` belongs to channel i of the record, which is where the column gets its
  // heading.
  for (size_t i = 0; i < rows.size() && i < record.channels.size(); ++i) {
    out += "<th class=\"num\">Chn&nbsp;" + three_digits(record.channels[i].staChn) + "</th>";
  }
  out += "</tr></thead>\n<tbody>\n";
  for (size_t c = 0; c < kMeasureColumns.size(); ++c) {
    const std::string_view name = kMeasureColumns[c];
    if (name == "station_channel" || name == "header_line") continue;
    // The cells are built before it is known whether the measure is needed: one non-empty field
    // keeps the row, otherwise the text is dropped.
    std::string cells;
    bool any = false;
    for (const std::vector<std::string>& row : rows) {
      // A row shorter than the column list counts as empty at the end instead of being read past
      // its last field.
      const std::string field = c < row.size() ? row[c] : std::string();
      any = any || !field.empty();
      cells += "<td class=\"num\">" + (field.empty() ? "&#8211;" : xml_escaped(field)) + "</td>";
    }
    if (!any) continue;
    out += "<tr><td>" + xml_escaped(name) + "</td><td>" + xml_escaped(kMeasureUnits[c]) + "</td>" +
           cells + "</tr>\n";
  }
  out += "</tbody>\n</table>\n</section>\n";
}

// The pair's spectra, drawn in the length unit of its first channel.
void pair_section(std::string& out, const model::Record& record, const PageExtras* extras,
                  const ValueScales& scales) {
  if (extras == nullptr || !extras->pair) return;
  std::string length;
  for (const model::Channel& channel : record.channels) {
    // The loop runs on after a match, so among channels of the same number the last one sets the
    // unit. Without a match the length stays empty.
    if (channel.staChn == extras->pair->first) length = model::units_of(channel).length;
  }
  const std::optional<plot::Figure> figure = pair_figure(*extras->pair, length, &scales);
  // The figure is made before any markup is written, so a pair with nothing to draw leaves no bare
  // heading behind.
  if (!figure) return;
  out += "<section class=\"pair\" id=\"pair\">\n<h2>Horizontal pair</h2>\n<figure>\n";
  plot::append_svg(out, *figure);
  out += "</figure>\n</section>\n";
}

void channel_section(std::string& out, const model::Channel& channel, size_t index,
                     const Envelopes* envelopes, const PageExtras* extras,
                     const ValueScales& scales) {
  const std::string length = model::units_of(channel).length;
  out += "<section class=\"channel\" id=\"" + channel_id(channel, index) + "\">\n<h2>Channel " +
         three_digits(channel.staChn) + "</h2>\n";
  const std::string names = naming_line(channel);
  if (!names.empty()) out += "<p class=\"names\">" + xml_escaped(names) + "</p>\n";
  const std::string told = metadata_line(channel.metadata);
  if (!told.empty()) out += "<p class=\"facts\">" + xml_escaped(told) + "</p>\n";
  bool drawn = false;
  const std::vector<const plot::Envelope*> drawnFrom = section_envelopes(envelopes, index, channel);
  // All three figures are built before the first is written, and their order in the list is their
  // order on the page.
  for (const auto& figure :
       {trace_figure(channel, length, drawnFrom, &scales), spectra_figure(channel, length, &scales),
        fourier_figure(extras, channel, length, &scales)}) {
    if (!figure) continue;
    out += "<figure>\n";
    plot::append_svg(out, *figure);
    out += "</figure>\n";
    drawn = true;
  }
  // The section is written even without a drawing, because the channel table links to its id.
  if (!drawn) out += "<p>No values to draw.</p>\n";
  out += "</section>\n";
}

}  // namespace

void record_page_html(const model::Record& record, const Envelopes* envelopes,
                      const std::function<void(std::string_view)>& put, const PageExtras* extras) {
  std::string out;
  out.reserve(kPartBytes);
  // `put` receives a view of the buffer, which is cleared and filled again right after the call,
  // so a receiver must copy whatever it wants to keep. Clearing leaves the reserved capacity in
  // place for the next part.
  const auto hand_over = [&] {
    put(out);
    out.clear();
  };
  out +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
      xml_escaped(record.input) + " &#8211; " + xml_escaped(volume_words(record.volume)) +
      "</title>\n<style>" + std::string(kPageStyle) + "</style>\n</head>\n<body>\n";
  title_block(out, record);
  error_list(out, record.errors);
  channel_table(out, record, envelopes);
  if (extras != nullptr && extras->measures != nullptr) {
    measures_table(out, record, *extras->measures);
  }
  // The scales must take in every channel and the extras before the first drawing is written. A
  // panel drawn earlier would keep a narrower axis than later ones of its kind, and parts already
  // handed over can't be changed.
  ValueScales scales = value_scales(record, envelopes);
  widen_by_extras(scales, extras);
  pair_section(out, record, extras, scales);
  for (size_t i = 0; i < record.channels.size(); ++i) {
    // Checked only between channels, so a channel's section is never split over two parts. The
    // limit is 65,536 bytes: at 60,000 the next channel is still added, at 70,000 the buffer goes
    // out first.
    if (out.size() >= kPartBytes / 2) hand_over();
    channel_section(out, record.channels[i], i, envelopes, extras, scales);
  }
  out += "<footer>Made by tabulex from " + xml_escaped(record.input) + ".</footer>\n";
  out += "</body>\n</html>\n";
  // Sends what is left, however little; a short page goes out in this one call.
  hand_over();
}

std::string record_page_html(const model::Record& record, const MeasuresRows* measures) {
  std::string page;
  PageExtras extras;
  extras.measures = measures;
  // No envelopes are passed, so sections are drawn from their own values and the record must still
  // hold them. A null `measures` simply leaves out the measures table.
  record_page_html(
      record, nullptr, [&](std::string_view part) { page += part; }, &extras);
  return page;
}

}  // namespace tabulex::report
