/*
 * Turns one finished or stopped conversion into the row of text fields that the catalogue takes,
 * and carries that row between processes as one CSV record. The status comes from the exit status
 * and whether the run got to its end, and it decides where the message is looked for. The details
 * come from the record when its volume is known, otherwise from the names of the header files left
 * in the folder. Encoding and decoding share one fixed order of fields, so the two must change
 * together.
 */
#include "batch/record_summary.h"

#include <algorithm>
#include <cctype>

#include "batch/catalogue.h"
#include "formats/csv.h"
#include "support/number_text.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// A header file name: "chn" 3 digits "v" 1 digit ".hdr", 12 characters.
constexpr std::string_view kHeaderPattern = "chn###v#.hdr";

// Lines that follow a stop message and add nothing to it.
constexpr std::string_view kAfterStop[] = {"*Terminating*", "Terminating", "Stopping.."};

bool is_error_line(std::string_view line) {
  line = trimmed(line);
  return line.starts_with("*") || line.starts_with("Err");
}

// Searches backwards, since the reason of a stop is the last line that says something: of "*No
// record in a.v1" followed by "Stopping.." it gives the former. Empty when only blank lines and
// closing words are found.
std::string stop_message(const std::vector<std::string>& lines) {
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    const std::string_view text = trimmed(*line);
    if (text.empty()) continue;
    if (std::find(std::begin(kAfterStop), std::end(kAfterStop), text) != std::end(kAfterStop)) {
      continue;
    }
    return std::string(text);
  }
  return {};
}

// The record's own errors go before the console's, and here the earliest counts, unlike in
// stop_message: a run that went on may have printed much after its first error.
std::string first_error(const std::vector<std::string>& lines, const model::Record& record) {
  if (!record.errors.empty()) return std::string(trimmed(record.errors.front()));
  for (const std::string& line : lines) {
    if (is_error_line(line)) return std::string(trimmed(line));
  }
  return {};
}

// Values of a channel: its pairs, its periods, or the values of its first section.
size_t points_of(const model::Channel& channel) {
  if (channel.film) return channel.pairs.times.size();
  // A section a page drew from its envelope kept no values: its count stands for them.
  if (!channel.sections.empty()) {
    const model::Section& first = channel.sections.front();
    return first.values.empty() ? first.count : first.values.size();
  }
  if (!channel.spectra.empty()) return channel.spectra.front().periods.size();
  return 0;
}

// The station as the record names it: its codes where the format gives them, else the program's
// own text header's station line (line 3).
std::string station_of(const model::Record& record) {
  // Guards front() below: a record without channels names no station.
  if (record.channels.empty()) return {};
  const model::Channel& first = record.channels.front();
  const model::ChannelMetadata& m = first.metadata;
  if (!m.station.empty()) return m.network.empty() ? m.station : m.network + "." + m.station;
  constexpr size_t kStationLine = 3;
  if (record.format != "relmo" || first.textHeader.size() < kStationLine) return {};
  return std::string(trimmed(first.textHeader[kStationLine - 1]));
}

void describe_from_record(const model::Record& record, RecordSummary& summary) {
  summary.station = station_of(record);
  summary.volume = std::to_string(record.volume);
  summary.format = record.format;
  summary.channels = std::to_string(record.channels.size());
  std::vector<std::string> stations;
  std::vector<std::string> points;
  for (const model::Channel& channel : record.channels) {
    // Both lists grow in the same pass, so the nth count of points belongs to the nth station
    // channel.
    stations.push_back(std::to_string(channel.staChn));
    points.push_back(std::to_string(points_of(channel)));
  }
  summary.stationChannels = joined(stations);
  summary.points = joined(points);
  for (const model::Channel& channel : record.channels) {
    // Film channels are passed over because their points are pairs with times of their own; the
    // interval is that of the first other channel with a section, and stays empty when there is
    // none.
    if (!channel.film && !channel.sections.empty()) {
      summary.dt = shortest_text(channel.sections.front().dt);
      break;
    }
  }
}

// Without the values as numbers, the header files still name each channel and the volume.
void describe_from_headers(const std::vector<std::string>& names, RecordSummary& summary) {
  std::vector<std::string> stations;
  for (const std::string& name : names) {
    if (!is_header_name(name)) continue;
    // is_header_name has already made sure of three digits here, so stoi cannot throw; it also
    // drops leading zeros: "Chn007v2.Hdr" gives channel "7" and volume "2".
    stations.push_back(std::to_string(std::stoi(name.substr(3, 3))));
    summary.volume = name.substr(7, 1);
  }
  // With no header file the count stays empty, which says "unknown" where "0" would claim a record
  // without channels.
  summary.channels = stations.empty() ? "" : std::to_string(stations.size());
  summary.stationChannels = joined(stations);
}

}  // namespace

bool is_header_name(std::string_view name) {
  if (name.size() != kHeaderPattern.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const bool fits =
        kHeaderPattern[i] == '#' ? std::isdigit(c) != 0 : std::tolower(c) == kHeaderPattern[i];
    if (!fits) return false;
  }
  return true;
}

RecordSummary summarize(int exitStatus, bool finished, const std::vector<std::string>& consoleLines,
                        const model::Record& record, const std::vector<std::string>& names) {
  RecordSummary summary;
  // An exit status of 0 decides alone; `finished` only tells counted errors from a stop among the
  // other runs.
  if (exitStatus == 0) {
    summary.status = kConverted;
  } else if (finished) {
    summary.status = kErrors;
    summary.message = first_error(consoleLines, record);
  } else {
    summary.status = kFailed;
    summary.message = stop_message(consoleLines);
  }
  // A volume below 0 means that none was read, so the record has nothing to describe.
  if (record.volume >= 0) {
    describe_from_record(record, summary);
  } else {
    describe_from_headers(names, summary);
  }
  std::vector<std::string> outputs;
  for (const std::string& name : names) {
    if (name != "tabulex.log" && name != "_error.msg" && !is_header_name(name)) {
      outputs.push_back(name);
    }
  }
  summary.outputs = joined(outputs);
  return summary;
}

// The last three fields are not filled by summarize; they cross as they stand, empty unless a
// caller has set them.
std::string encode_summary(const RecordSummary& s) {
  return csv_record({s.status, s.volume, s.channels, s.stationChannels, s.points, s.dt, s.outputs,
                     s.message, s.format, s.station, s.pgaMax, s.pgaChannel, s.rotdChannels});
}

std::optional<RecordSummary> decode_summary(std::string_view text) {
  auto records = csv_records(text);
  // Anything but exactly one record of 13 fields is refused, so the indexes below stay in range. A
  // field added to the struct needs this count, the list below and encode_summary changed alike,
  // as the struct is filled in its order of declaration.
  if (!records || records->size() != 1 || records->front().size() != 13) return std::nullopt;
  std::vector<std::string>& f = records->front();
  return RecordSummary{f[0], f[1], f[2], f[3],  f[4],  f[5], f[6],
                       f[7], f[8], f[9], f[10], f[11], f[12]};
}

}  // namespace tabulex
