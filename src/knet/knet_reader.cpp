#include "knet/knet_reader.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "formats/number_field.h"
#include "formats/reader_text.h"
#include "formats/text_lines.h"
#include "formats/utc_time.h"
#include "support/number_text.h"

namespace tabulex {
namespace {

// Header lines: a label in columns 1-18, the value from column 19.
constexpr size_t kLabelWidth = 18;
enum HeaderLine : size_t {
  kOriginTimeLine = 1,
  kMagnitudeLine = 5,
  kStationCodeLine = 6,
  kStationLatitudeLine = 7,
  kStationLongitudeLine = 8,
  kRecordTimeLine = 10,
  kSamplingFrequencyLine = 11,
  kDurationLine = 12,
  kDirectionLine = 13,
  kScaleFactorLine = 14,
  kHeaderLineCount = 17,
};
// What each header line begins with (the longitude and peak labels are spelt two ways, so only
// the common start is checked).
constexpr std::array<std::string_view, kHeaderLineCount> kLabels = {
    "Origin Time",     "Lat",           "Lon",         "Depth",          "Mag",
    "Station Code",    "Station Lat",   "Station Lon", "Station Height", "Record Time",
    "Sampling Freq",   "Duration Time", "Dir",         "Scale Factor",   "Max",
    "Last Correction", "Memo"};
// Japan time is UTC+9; the record time is 15 s after the first sample.
constexpr long long kJapanOffsetSeconds = 9 * 3600;
constexpr long long kRecorderDelaySeconds = 15;

std::string_view value_of(std::string_view line) {
  return line.size() > kLabelWidth ? trim_blanks(line.substr(kLabelWidth)) : std::string_view();
}

struct Direction {
  std::string_view code;
  bool kiknet;
  std::optional<double> azimuth;
  bool horizontal;
};

// K-NET: N-S, E-W, U-D. KiK-net: 1-3 the borehole sensor (its horizontal axes need not point
// north and east, so no azimuth), 4-6 the surface sensor; each N-S, E-W, U-D.
constexpr std::array<Direction, 9> kDirections = {{
    {"N-S", false, 0.0, true},
    {"E-W", false, 90.0, true},
    {"U-D", false, std::nullopt, false},
    {"1", true, std::nullopt, true},
    {"2", true, std::nullopt, true},
    {"3", true, std::nullopt, false},
    {"4", true, 0.0, true},
    {"5", true, 90.0, true},
    {"6", true, std::nullopt, false},
}};

// "3920(gal)/6182761": the gal of one count.
bool read_scale_factor(std::string_view text, double& factor) {
  const size_t gal = text.find("(gal)/");
  double numerator = 0;
  double denominator = 0;
  if (gal == std::string_view::npos || !read_real_number(text.substr(0, gal), numerator) ||
      !read_real_number(text.substr(gal + 6), denominator) || denominator == 0) {
    return false;
  }
  factor = numerator / denominator;
  return std::isfinite(factor) && factor != 0;
}

// "100Hz": the samples per second. A frequency so small that its interval overflows
// ("1.5E-320Hz") is no frequency either.
bool read_frequency(std::string_view text, double& hertz) {
  if (text.size() < 3 || text.substr(text.size() - 2) != "Hz") return false;
  return read_real_number(text.substr(0, text.size() - 2), hertz) && hertz > 0 &&
         std::isfinite(hertz) && std::isfinite(1 / hertz);
}

// An optional number: absent when blank, false when written but no number.
bool read_optional(std::string_view text, std::optional<double>& value) {
  if (text.empty()) return true;
  double number = 0;
  if (!read_real_number(text, number)) return false;
  value = number;
  return true;
}

}  // namespace

bool looks_like_knet(std::string_view head) {
  if (head.substr(0, kLabels[0].size()) != kLabels[0]) return false;
  std::string_view line;
  for (size_t n : {size_t{kStationCodeLine}, size_t{kScaleFactorLine}, size_t{kHeaderLineCount}}) {
    if (head_line(head, n, line) && line.substr(0, kLabels[n - 1].size()) != kLabels[n - 1]) {
      return false;
    }
  }
  return true;
}

model::ReadResult read_knet(std::string_view text, const std::string& input) {
  model::ReadResult result;
  model::Record& record = result.record;
  record.input = input;
  record.volume = 1;

  TextLines lines(text);
  std::array<std::string_view, kHeaderLineCount> header;
  for (size_t n = 1; n <= kHeaderLineCount; ++n) {
    if (!lines.next(header[n - 1])) {
      return model::layout_failure(result, n,
                                   "the header line \"" + std::string(kLabels[n - 1]) + "\"");
    }
    if (header[n - 1].substr(0, kLabels[n - 1].size()) != kLabels[n - 1]) {
      return model::layout_failure(
          result, n, "a header line beginning \"" + std::string(kLabels[n - 1]) + "\"");
    }
  }
  const auto value = [&](size_t n) { return value_of(header[n - 1]); };

  const Direction* direction = nullptr;
  for (const Direction& d : kDirections) {
    if (value(kDirectionLine) == d.code) direction = &d;
  }
  if (direction == nullptr) {
    return model::layout_failure(result, kDirectionLine, "a direction N-S, E-W, U-D or 1 to 6");
  }
  record.format = direction->kiknet ? "kiknet" : "knet";
  double hertz = 0;
  if (!read_frequency(value(kSamplingFrequencyLine), hertz)) {
    return model::layout_failure(result, kSamplingFrequencyLine,
                                 "the sampling frequency as \"100Hz\"");
  }
  double factor = 0;
  if (!read_scale_factor(value(kScaleFactorLine), factor)) {
    return model::layout_failure(result, kScaleFactorLine,
                                 "the scale factor as \"3920(gal)/6182761\"");
  }
  CivilTime recordTime;
  if (!read_slashed_date_time(value(kRecordTimeLine), recordTime) || iso_utc(recordTime).empty()) {
    return model::layout_failure(result, kRecordTimeLine,
                                 "the record time as \"2003/01/02 13:05:30\"");
  }
  CivilTime originTime;
  const bool hasOrigin = !value(kOriginTimeLine).empty();
  if (hasOrigin && (!read_slashed_date_time(value(kOriginTimeLine), originTime) ||
                    iso_utc(originTime).empty())) {
    return model::layout_failure(result, kOriginTimeLine,
                                 "the origin time as \"2003/01/02 13:05:00\"");
  }

  model::Channel& channel = record.channels.emplace_back();
  channel.staChn = 1;
  channel.volume = 1;
  for (std::string_view line : header) channel.textHeader.emplace_back(line);
  channel.units = {"gal", "cm"};
  model::ChannelMetadata& m = channel.metadata;
  for (const auto& [n, number] :
       {std::pair{kStationLatitudeLine, &m.latitude},
        std::pair{kStationLongitudeLine, &m.longitude}, std::pair{kMagnitudeLine, &m.magnitude}}) {
    if (!read_optional(value(n), *number)) {
      return model::layout_failure(result, n,
                                   "a number after \"" + std::string(kLabels[n - 1]) + "\"");
    }
  }
  m.network = direction->kiknet ? "KiK-net" : "K-NET";
  m.station = std::string(value(kStationCodeLine));
  m.component = std::string(direction->code);
  m.azimuth = direction->azimuth;
  m.horizontal = direction->horizontal;
  m.startTime = iso_utc(recordTime, -kJapanOffsetSeconds - kRecorderDelaySeconds);
  if (hasOrigin) m.eventTime = iso_utc(originTime, -kJapanOffsetSeconds);

  // The counts, then each less their mean, times the factor: the mean of whole counts is
  // summed exactly, so the values are as near the counts' own as one product allows.
  model::Section& section = channel.sections.emplace_back();
  section.kind = SectionKind::uncorrected;
  section.dt = 1 / hertz;
  section.values.reserve(text.size() / 9 + 1);
  long long sum = 0;
  size_t counted = 0;
  std::string_view line;
  while (lines.next(line)) {
    LineTokens tokens(line);
    std::string_view token;
    while (tokens.next(token)) {
      long long count = 0;
      // Counts are of at most 7 digits and a sign, so the sum of any file's stays exact.
      if (token.size() <= 9 && read_whole_number(token, count)) {
        sum += count;
        ++counted;
        section.values.push_back(static_cast<double>(count));
      } else {
        section.values.push_back(std::numeric_limits<double>::quiet_NaN());
        record.badValues.push_back({lines.number(), 1, section.kind, std::string(token)});
      }
    }
  }
  section.count = section.values.size();
  if (section.count == 0) {
    return model::layout_failure(result, kHeaderLineCount + 1,
                                 "the counts, 8 to a line, after the 17 header lines");
  }
  // The duration is the recorder's word for the count: a mismatch is told, every count kept.
  double duration = 0;
  if (read_real_number(value(kDurationLine), duration)) {
    const double due = std::round(duration * hertz);
    if (std::isfinite(due) && due != static_cast<double>(section.count)) {
      model::tolerate(result, kDurationLine,
                      std::to_string(section.count) + " counts, not duration x frequency = " +
                          shortest_text(due) + "; all kept");
    }
  }
  const double mean = counted == 0 ? 0 : static_cast<double>(sum) / static_cast<double>(counted);
  for (double& v : section.values) v = (v - mean) * factor;
  return result;
}

}  // namespace tabulex
