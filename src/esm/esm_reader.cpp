/*
 * Recognises a keyed-header strong-motion file from its first bytes and parses its whole text into
 * a record of one channel with one section. The header lines become entries that view the caller's
 * text, and the lookups by key go through them, so the text has to stay alive and unchanged while
 * the reader runs. Header values are checked before the first sample is read, because the
 * interval, the count and the quantity decide how the samples are stored. A broken layout ends the
 * reading with a failure that names a line, while a sample that is no number is kept as a bad
 * value and the reading goes on.
 */
#include "esm/esm_reader.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "formats/number_field.h"
#include "formats/orientation.h"
#include "formats/reader_text.h"
#include "formats/text_lines.h"
#include "formats/utc_time.h"
#include "formats/value_texts.h"
#include "model/section_texts.h"

namespace tabulex {
namespace {

// The header: 64 lines "KEY: value"; the values from line 65, one a line.
constexpr size_t kHeaderLines = 64;
// Looked at for recognition alone; the reader finds HEADER_FORMAT by its key, on whichever header
// line it stands.
constexpr size_t kFormatLine = 49;
// Values are written like "-0.001192"; longer ones widen the texts.
constexpr size_t kEsmValueWidth = 10;

// Both views point into the file's text and own nothing; the line number is kept so that a failure
// found later can still name the line.
struct Entry {
  std::string_view key;
  std::string_view value;
  size_t line;
};

// Looks keys up one after another in file order, so the first of two equal keys wins. An absent
// key and one without a value both read as empty, and only has() tells them apart.
class KeyedHeader {
 public:
  explicit KeyedHeader(std::vector<Entry> entries) : entries_(std::move(entries)) {}
  // The value of `key`, blanks around dropped; empty when the key is absent or has none.
  std::string_view value(std::string_view key) const {
    const Entry* e = find(key);
    return e == nullptr ? std::string_view() : e->value;
  }
  // The line of `key`; the header's first line after it when absent.
  size_t line(std::string_view key) const {
    const Entry* e = find(key);
    // This gives 65, one past the 64 header lines.
    return e == nullptr ? kHeaderLines + 1 : e->line;
  }
  bool has(std::string_view key) const { return find(key) != nullptr; }

 private:
  const Entry* find(std::string_view key) const {
    for (const Entry& e : entries_) {
      if (e.key == key) return &e;
    }
    return nullptr;
  }
  std::vector<Entry> entries_;
};

// A date: "20030102", "2003/01/02", "2003-01-02", or "02/01/2003" (day first when the year
// comes last). Drops it from the text.
bool take_date(std::string_view& text, CivilTime& t) {
  // Work goes on in a copy, so a failed date leaves the caller's text as it was, though t may
  // already hold some of its parts.
  std::string_view rest = text;
  if (take_digits(rest, 4, t.year)) {
    // The second separator is required exactly when the first was there, but the two need not be
    // the same character: "2003/01-02" passes too.
    const bool separated = take_char(rest, '/') || take_char(rest, '-');
    if (!take_digits(rest, 2, t.month)) return false;
    if (separated && !(take_char(rest, '/') || take_char(rest, '-'))) return false;
    if (!take_digits(rest, 2, t.day)) return false;
  } else if (!take_digits(rest, 2, t.day) || !take_char(rest, '/') ||
             !take_digits(rest, 2, t.month) || !take_char(rest, '/') ||
             !take_digits(rest, 4, t.year)) {
    return false;
  }
  text = rest;
  return true;
}

// A time of day: "040510.000", "040510", "04:05:10.000".
bool read_clock(std::string_view text, CivilTime& t) {
  if (!take_digits(text, 2, t.hour)) return false;
  const bool colons = take_char(text, ':');
  if (!take_digits(text, 2, t.minute)) return false;
  if (colons && !take_char(text, ':')) return false;
  // The seconds need two digits, then a point or the end, before the number reader sees them:
  // "040510.000" leaves "10.000" here, while "04055" leaves "5" and is refused.
  if (text.size() < 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') {
    return false;
  }
  if (text.size() > 2 && text[2] != '.') return false;
  return read_real_number(text, t.second);
}

// The instant of a date and a time of day written in any of the forms above, in UTC; empty when
// they are in none of them or out of range.
std::string read_instant(std::string_view date, std::string_view clock) {
  CivilTime t;
  // The date must use up its whole text, so "20030102x" gives an empty result.
  if (!take_date(date, t) || !date.empty() || !read_clock(clock, t)) return "";
  return iso_utc(t);
}

// The time of the first sample: a date, then "_", " " or "T", then a time of day.
std::string read_first_sample(std::string_view text) {
  // This t serves only to find where the date ends; read_instant parses the date again from the
  // start.
  CivilTime t;
  std::string_view rest = text;
  if (!take_date(rest, t) ||
      !(take_char(rest, '_') || take_char(rest, ' ') || take_char(rest, 'T')))
    return "";
  const size_t end = rest.size();
  // The 1 taken off is the separator: "20030102_040510.000" has 19 characters and 10 remain after
  // "_", so the date is the first 19 - 10 - 1 = 8.
  return read_instant(text.substr(0, text.size() - end - 1), rest);
}

std::optional<SectionKind> quantity_of_type(std::string_view type, bool filtered) {
  // Tested first, since a type such as "ACCELERATION RESPONSE SPECTRUM" would otherwise pass as an
  // acceleration.
  if (contains_no_case(type, "SPECTRUM")) return std::nullopt;
  if (starts_no_case(type, "ACCELERATION")) {
    // The filter matters to accelerations alone; velocity and displacement keep their kind either
    // way.
    return filtered ? SectionKind::acceleration : SectionKind::uncorrected;
  }
  if (starts_no_case(type, "VELOCITY")) return SectionKind::velocity;
  if (starts_no_case(type, "DISPLACEMENT")) return SectionKind::displacement;
  return std::nullopt;
}

// The unit of length of a unit such as "cm/s^2", "m/s", "cm" or "g".
std::string length_unit_of(std::string_view units) {
  // "cm/s^2" is cut at the slash to "cm"; "g" has none of these characters, so the minimum keeps
  // it whole. The comparison below is exact, so "CM" gives an empty unit.
  const std::string_view length =
      units.substr(0, std::min(units.find_first_of("/^*"), units.size()));
  for (std::string_view known : {"cm", "mm", "m", "g"}) {
    if (length == known) return std::string(known);
  }
  return "";
}

// "KEY: value": a key of capitals, digits, "_", "/" and "^", then a colon.
bool is_header_line(std::string_view line) {
  // Without a colon the key is the whole line, and the npos test below then refuses it. A sample
  // like "-0.001192" is refused this way.
  const size_t colon = line.find(':');
  const std::string_view key = line.substr(0, colon);
  return colon != std::string_view::npos && !key.empty() &&
         key.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_/^") == key.npos;
}

}  // namespace

bool looks_like_esm(std::string_view head) {
  std::string_view line;
  if (!head.starts_with("EVENT_NAME:")) return false;
  if (head_line(head, 2, line) && !line.starts_with("EVENT_ID:")) return false;
  return !head_line(head, kFormatLine, line) || line.starts_with("HEADER_FORMAT: DYNA");
}

model::ReadResult read_esm(std::string_view text, const std::string& input) {
  model::ReadResult result;
  model::Record& record = result.record;
  record.input = input;
  record.format = "esm";

  TextLines lines(text);
  std::vector<Entry> entries;
  std::vector<std::string> headerLines;
  std::string_view line;
  while (entries.size() < kHeaderLines) {
    // The line named is the one after the last line read, where the next header line should stand.
    if (!lines.next(line)) {
      return model::layout_failure(
          result, lines.number() + 1,
          std::to_string(kHeaderLines) + " header lines \"KEY: value\", but the file ends");
    }
    if (!is_header_line(line)) {
      return model::layout_failure(result, lines.number(), "a header line \"KEY: value\"");
    }
    // The split is at the first colon, so a value such as "04:05:10" keeps its own colons.
    const size_t colon = line.find(':');
    entries.push_back({line.substr(0, colon), trim_blanks(line.substr(colon + 1)), lines.number()});
    headerLines.emplace_back(line);
  }
  const KeyedHeader header(std::move(entries));
  // Only presence is asked here. FILTER_TYPE has to be present even when empty, because an empty
  // one means an unfiltered record and an absent one would read the same.
  for (std::string_view key :
       {"NETWORK", "STATION_CODE", "DATE_TIME_FIRST_SAMPLE_YYYYMMDD_HHMMSS", "SAMPLING_INTERVAL_S",
        "NDATA", "STREAM", "UNITS", "HEADER_FORMAT", "DATA_TYPE", "FILTER_TYPE"}) {
    if (!header.has(key)) {
      return model::layout_failure(result, kHeaderLines,
                                   "the key " + std::string(key) + " among the header lines");
    }
  }

  double dt = 0;
  // Written as !(dt > 0) so that a NaN is refused as well; infinity needs the separate test.
  if (!read_real_number(header.value("SAMPLING_INTERVAL_S"), dt) || !(dt > 0) ||
      !std::isfinite(dt)) {
    return model::layout_failure(result, header.line("SAMPLING_INTERVAL_S"),
                                 "an interval in seconds above 0");
  }
  long long ndata = 0;
  if (!read_whole_number(header.value("NDATA"), ndata) || ndata < 1) {
    return model::layout_failure(result, header.line("NDATA"), "a count of values above 0");
  }
  const bool filtered = !header.value("FILTER_TYPE").empty();
  const std::optional<SectionKind> kind = quantity_of_type(header.value("DATA_TYPE"), filtered);
  if (!kind) {
    return model::layout_failure(result, header.line("DATA_TYPE"),
                                 "a DATA_TYPE of ACCELERATION, VELOCITY or DISPLACEMENT");
  }
  record.volume = *kind == SectionKind::uncorrected ? 1 : 2;

  model::Channel& channel = record.channels.emplace_back();
  channel.staChn = 1;
  channel.volume = record.volume;
  channel.textHeader = std::move(headerLines);
  channel.units.stated = std::string(header.value("UNITS"));
  channel.units.length = length_unit_of(channel.units.stated);
  model::ChannelMetadata& m = channel.metadata;
  m.network = std::string(header.value("NETWORK"));
  m.station = std::string(header.value("STATION_CODE"));
  m.component = std::string(header.value("STREAM"));
  // The component's last letter gives the orientation: "HNE" is looked up by "E". The guard is
  // needed because back() on an empty string is undefined.
  if (!m.component.empty()) {
    const Orientation orientation = orientation_of_channel_letter(m.component.back());
    m.azimuth = orientation.azimuth;
    m.horizontal = orientation.horizontal;
  }
  const std::string_view firstSample = header.value("DATE_TIME_FIRST_SAMPLE_YYYYMMDD_HHMMSS");
  m.startTime = read_first_sample(firstSample);
  // An empty time is accepted and leaves the start time empty; one that is written but unreadable
  // ends the reading.
  if (!firstSample.empty() && m.startTime.empty()) {
    return model::layout_failure(result, header.line("DATE_TIME_FIRST_SAMPLE_YYYYMMDD_HHMMSS"),
                                 "the time of the first sample as 20030102_040510.000");
  }
  // The event time needs both parts; with either one empty it stays unset. A failure names the
  // time's line, even when the date is the part at fault.
  if (!header.value("EVENT_DATE_YYYYMMDD").empty() && !header.value("EVENT_TIME_HHMMSS").empty()) {
    m.eventTime =
        read_instant(header.value("EVENT_DATE_YYYYMMDD"), header.value("EVENT_TIME_HHMMSS"));
    if (m.eventTime.empty()) {
      return model::layout_failure(result, header.line("EVENT_TIME_HHMMSS"),
                                   "the event's date and time as 20030102 and 040506");
    }
  }
  for (const auto& [key, number] :
       {std::pair{"STATION_LATITUDE_DEGREE", &m.latitude},
        std::pair{"STATION_LONGITUDE_DEGREE", &m.longitude}, std::pair{"MAGNITUDE_W", &m.magnitude},
        std::pair{"EPICENTRAL_DISTANCE_KM", &m.epicentralDistance}}) {
    const std::string_view written = header.value(key);
    // A key that is absent or empty leaves its field unset, which keeps "not stated" apart from a
    // stated 0.
    if (written.empty()) continue;
    double value = 0;
    if (!read_real_number(written, value)) {
      return model::layout_failure(result, header.line(key), "a number after " + std::string(key));
    }
    *number = value;
  }
  // MAGNITUDE_L stands in only when MAGNITUDE_W gave nothing; otherwise it is not even parsed.
  if (!m.magnitude && !header.value("MAGNITUDE_L").empty()) {
    double value = 0;
    if (!read_real_number(header.value("MAGNITUDE_L"), value)) {
      return model::layout_failure(result, header.line("MAGNITUDE_L"),
                                   "a number after MAGNITUDE_L");
    }
    m.magnitude = value;
  }

  model::Section& section = channel.sections.emplace_back();
  section.kind = *kind;
  section.dt = dt;
  section.count = static_cast<size_t>(ndata);
  // A value takes at least one character and a line end, so the text's size bounds how many can
  // follow. An NDATA of 1000000000 in a text of 5000 bytes reserves room for 2501, not for the
  // count claimed.
  const size_t expected = std::min(section.count, text.size() / 2 + 1);
  section.values.reserve(expected);
  ValueTexts texts(kEsmValueWidth, expected);
  const std::string more = std::to_string(section.count) + " values as NDATA says, not more";
  // False when the count is full already.
  const auto add = [&](std::string_view field, size_t number) {
    // The check comes before the value is parsed, so a surplus line adds neither a sample nor a
    // bad value.
    if (section.values.size() == section.count) return false;
    double value = 0;
    bool plain = false;
    if (!read_real_number(field, value, 0, plain)) {
      // NaN holds the sample's place, so the samples after it keep their position and with it
      // their time.
      value = std::numeric_limits<double>::quiet_NaN();
      record.badValues.push_back({number, channel.staChn, section.kind, std::string(field)});
    }
    section.values.push_back(value);
    // One text goes in for each value, in the same order, bad ones included, so that texts and
    // values stay matched.
    texts.add(field, plain);
    return true;
  };
  // Blank lines at the end of the file are no values; one among the values is a bad value.
  size_t blanks = 0;
  size_t firstBlank = 0;
  while (lines.next(line)) {
    const std::string_view field = trim_blanks(line);
    // Without this test a 65th header line would be taken for a first sample that is no number.
    if (lines.number() == kHeaderLines + 1 && is_header_line(line)) {
      return model::layout_failure(result, lines.number(),
                                   "the first value after " + std::to_string(kHeaderLines) +
                                       " header lines, not another header line");
    }
    if (field.empty()) {
      // Blank lines are only counted until it is known whether a value follows them.
      if (blanks++ == 0) firstBlank = lines.number();
      continue;
    }
    for (size_t i = 0; i < blanks; ++i) {
      if (!add(field.substr(0, 0), firstBlank + i))
        return model::layout_failure(result, firstBlank + i, more);
    }
    blanks = 0;
    if (!add(field, lines.number())) return model::layout_failure(result, lines.number(), more);
  }
  model::keep_texts(section, texts);
  if (section.values.size() < section.count) {
    // Blank lines at the end are taken off: a file of 80 lines whose last 3 are blank gives 80 + 1
    // - 3 = 78, the line where the next value was due.
    return model::layout_failure(result, lines.number() + 1 - blanks,
                                 std::to_string(section.count) +
                                     " values as NDATA says, but the file ends after " +
                                     std::to_string(section.values.size()));
  }
  return result;
}

}  // namespace tabulex
