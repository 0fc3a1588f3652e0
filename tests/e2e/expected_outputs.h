#pragma once

// What a conversion of a volume 0, 1 or 2 record writes, worked out from the fixture model
// alone: the value texts it holds, its headers and its pairs. Nothing here calls the program.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/e2e_run.h"
#include "fixtures/header_builder.h"
#include "fixtures/record.h"
#include "fixtures/render.h"

namespace tabulex::testing {

namespace fx = tabulex::fixtures;

// Per kind of data: extension, the title of a channel's column in the heading (before its
// 3-digit station number), word of the closing message.
struct ColumnKind {
  std::string_view avd, extension, title, word;
};

inline const ColumnKind& column_kind(std::string_view avd) {
  static const ColumnKind kKinds[] = {
      {"V0", ".vc0", " V0_ch", "V0   "},  {"A1", ".ac1", "  A1_ch", "accel"},
      {"A", ".acc", "    A_ch", "accel"}, {"V", ".vel", "    V_ch", "veloc"},
      {"D", ".dis", "    D_ch", "displ"},
  };
  for (const ColumnKind& kind : kKinds) {
    if (kind.avd == avd) return kind;
  }
  throw std::invalid_argument("no kind of data " + std::string(avd));
}

// The column files of each volume, in the order they are written.
inline std::vector<std::string_view> kinds_of_volume(int volume) {
  if (volume == 0) return {"V0"};
  if (volume == 1) return {"A1"};
  return {"A", "V", "D"};
}

// Time of row `row` as 8 characters with 3 decimals, for an interval of whole milliseconds;
// from 10000 seconds on it does not fit and shows as 8 "*".
inline std::string time_text(long long row, long long dtMillis) {
  const long long ms = row * dtMillis;
  if (ms >= 10'000'000) return "********";
  return right_in(std::to_string(ms / 1000) + "." + three(static_cast<int>(ms % 1000)), 8);
}

inline long long whole_millis(double seconds) { return std::llround(seconds * 1000); }

// The decimals of the time column: 3 for whole milliseconds, else as many as the interval
// needs, at most 6.
inline int time_decimals(double seconds) {
  long long scale = 1000;
  for (int d = 3; d < 6; ++d, scale *= 10) {
    if (std::fabs(seconds * scale - std::llround(seconds * scale)) < 1e-9) return d;
  }
  return 6;
}

// Time of row `row` for an interval of `steps` units of 10^-decimals s, in a column widened by
// each decimal beyond 3.
inline std::string fine_time_text(long long row, long long steps, int decimals) {
  const size_t width = static_cast<size_t>(8 + decimals - 3);
  std::string units = std::to_string(row * steps);
  if (units.size() <= static_cast<size_t>(decimals)) {
    units.insert(0, static_cast<size_t>(decimals) + 1 - units.size(), '0');
  }
  units.insert(units.size() - static_cast<size_t>(decimals), ".");
  return units.size() > width ? std::string(width, '*') : right_in(units, width);
}

inline const fx::DataSection* section_of(const fx::Channel& channel, std::string_view avd) {
  for (const fx::DataSection& section : channel.sections) {
    if (section.kind == avd) return &section;
  }
  return nullptr;
}

// The channels of `record` that stage data of kind `avd`, in file order.
inline std::vector<const fx::Channel*> staging(const fx::Record& record, std::string_view avd) {
  std::vector<const fx::Channel*> channels;
  for (const fx::Channel& channel : record.channels) {
    if (section_of(channel, avd) != nullptr) channels.push_back(&channel);
  }
  return channels;
}

// The column file of kind `avd`: as many rows as the longest section has values (NaN where a
// shorter one has none), each value column as wide as the widest section, the time stepped by
// the last channel's interval.
inline std::string expected_columns(const std::vector<const fx::Channel*>& channels,
                                    std::string_view avd) {
  const ColumnKind& kind = column_kind(avd);
  const double dt = section_of(*channels.back(), avd)->dt;
  const int decimals = time_decimals(dt);
  std::string heading = std::string(static_cast<size_t>(decimals - 3), ' ') + "    Time ";
  size_t rows = 0;
  size_t width = 0;
  for (const fx::Channel* channel : channels) {
    heading += std::string(kind.title) + three(channel->station());
    const fx::DataSection& section = *section_of(*channel, avd);
    rows = std::max(rows, section.values.size());
    width = std::max(width, static_cast<size_t>(section.values.width()));
  }
  const long long dtMillis = whole_millis(dt);
  long long steps = 1;
  for (int d = 0; d < decimals; ++d) steps *= 10;
  steps = std::llround(dt * static_cast<double>(steps));
  std::string text = heading + "\n";
  for (size_t k = 0; k < rows; ++k) {
    const long long row = static_cast<long long>(k);
    text += (decimals == 3 ? time_text(row, dtMillis) : fine_time_text(row, steps, decimals)) + " ";
    for (const fx::Channel* channel : channels) {
      // Appended piece by piece: g++ 12's -O2 -Wrestrict warns wrongly on " " + string.
      text += ' ';
      const fx::DataSection& section = *section_of(*channel, avd);
      text +=
          k < section.values.size() ? fit_to(section.values.at(k), width) : right_in("NaN", width);
    }
    text += "\n";
  }
  return text;
}

// A channel's header file: text lines and real header lines as 80 columns, the integer header
// in its own layout.
inline std::string expected_header(const fx::Channel& channel) {
  std::string text;
  for (const std::string& line : channel.headers.text) text += fit_to(line, 80) + "\n";
  for (const std::string& line : fx::int_header_lines(channel.headers)) text += line + "\n";
  for (const std::string& line : fx::real_header_lines(channel.headers)) {
    text += fit_to(line, 80) + "\n";
  }
  return text;
}

inline std::string header_name(int station, int volume) {
  return "Chn" + three(station) + "v" + std::to_string(volume) + ".Hdr";
}

// A pair file: the heading, then each pair's time and value right-aligned in 11 columns. The
// pair texts of the model carry 3 decimals, so the number shows as its text does.
inline std::string expected_pairs(const fx::Channel& channel) {
  std::string text = "       Time  v1Achn" + three(channel.station()) + "\n";
  for (size_t i = 0; i < channel.pairs.size() / 2; ++i) {
    text += right_in(without_leading_blanks(channel.pair_time(i)), 11) +
            right_in(without_leading_blanks(channel.pair_value(i)), 11) + "\n";
  }
  return text;
}

// The input name as output names are built from it: its last path component.
inline std::string base_of(const std::string& input) {
  const size_t slash = input.find_last_of('/');
  return slash == std::string::npos ? input : input.substr(slash + 1);
}
// The stem: up to the first "." (the whole name without one), lower-cased, never cut.
inline std::string stem_of(const std::string& input) {
  std::string stem = base_of(input).substr(0, base_of(input).find('.'));
  for (char& c : stem) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return stem;
}
inline std::string prefix_of(const std::string& input) { return stem_of(input) + "."; }

inline bool is_film_pairs(const fx::Channel& channel) { return channel.sections.empty(); }

inline std::string pair_file_name(const std::string& input, const fx::Channel& channel) {
  return prefix_of(input) + three(channel.station());
}

// The log lines of a channel: for the first channel the two excerpts, then the line shown for
// every channel.
inline std::vector<std::string> header_log(const fx::Headers& headers, int volume, bool first) {
  const fx::ShownLines shown = fx::shown_lines(volume);
  const auto line = [&](int n) { return fit_to(headers.text.at(n - 1), 80); };
  std::vector<std::string> lines;
  if (first) {
    const int n = std::clamp(headers.word(29), 0, 80);
    const int m = std::clamp(headers.word(30) + 4, 0, 80);
    lines.push_back(logged(line(shown.n_line).substr(0, n)));
    lines.push_back(
        logged(line(shown.m_line).substr(0, m) + line(shown.seventeen_line).substr(0, 17)));
  }
  lines.push_back(logged(line(shown.every_line)));
  return lines;
}

inline std::vector<std::string> channel_log(const fx::Channel& channel, int volume, bool first) {
  return header_log(channel.headers, volume, first);
}

inline std::string column_message(const std::string& name, size_t columns, std::string_view avd) {
  return "File " + name + " written with" + right_in(std::to_string(columns), 3) + " columns of " +
         std::string(column_kind(avd).word) + " data, and time in Col 1.";
}

inline std::string pair_message(const std::string& name, int station) {
  return "File " + name + " written with digitized t(i),a(i) pairs for Chn" +
         right_in(std::to_string(station), 3);
}

inline std::string final_message(int volume) {
  return "Headers for each channel are in file ChnNNNv" + std::to_string(volume) + ".hdr";
}

// The channels' log lines, with the pair file messages of film channels, as the scan sends them.
inline std::vector<std::string> scan_log(const fx::Record& record, const std::string& input) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < record.channels.size(); ++i) {
    const fx::Channel& channel = record.channels[i];
    for (std::string& line : channel_log(channel, record.volume, i == 0)) lines.push_back(line);
    if (is_film_pairs(channel)) {
      lines.push_back(pair_message(pair_file_name(input, channel), channel.station()));
    }
  }
  return lines;
}

// The whole log of a finished conversion of `record` from the file `input`.
inline std::vector<std::string> expected_log(const fx::Record& record, const std::string& input,
                                             const std::vector<std::string>& args) {
  std::vector<std::string> lines = {command_line_log(args)};
  for (std::string& line : scan_log(record, input)) lines.push_back(line);
  for (std::string_view avd : kinds_of_volume(record.volume)) {
    const std::vector<const fx::Channel*> channels = staging(record, avd);
    if (channels.empty()) continue;
    const std::string name = stem_of(input) + std::string(column_kind(avd).extension);
    size_t longest = 0;
    for (const fx::Channel* channel : channels) {
      longest = std::max(longest, section_of(*channel, avd)->values.size());
    }
    for (const fx::Channel* channel : channels) {
      const size_t count = section_of(*channel, avd)->values.size();
      if (count == longest) continue;
      lines.push_back("*Channel " + std::to_string(channel->station()) + " has " +
                      std::to_string(count) + " values, the longest " + std::to_string(longest) +
                      ": its last rows are NaN in " + name);
    }
    lines.push_back(column_message(name, channels.size(), avd));
  }
  lines.push_back(final_message(record.volume));
  return lines;
}

// Checks every byte of a finished conversion of `record`, written as `input` and run with
// `args`: exit status, screen, log, header files, column files, pair files and nothing else.
inline void expect_converted(const E2eRun& run, const fx::Record& record, const std::string& input,
                             const std::vector<std::string>& args) {
  const std::vector<std::string> log = expected_log(record, input, args);
  EXPECT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_EQ(run.result.output, on_screen(log));
  EXPECT_EQ(run.file("tabulex.log"), joined(log));

  std::vector<std::string> names = {base_of(input), "tabulex.log"};
  for (const fx::Channel& channel : record.channels) {
    const std::string header = header_name(channel.station(), record.volume);
    names.push_back(header);
    EXPECT_EQ(run.file(header), expected_header(channel)) << header;
    if (is_film_pairs(channel)) {
      const std::string pairs = pair_file_name(input, channel);
      names.push_back(pairs);
      EXPECT_EQ(run.file(pairs), expected_pairs(channel)) << pairs;
    }
  }
  for (std::string_view avd : kinds_of_volume(record.volume)) {
    const std::vector<const fx::Channel*> channels = staging(record, avd);
    if (channels.empty()) continue;
    const std::string name = stem_of(input) + std::string(column_kind(avd).extension);
    names.push_back(name);
    EXPECT_EQ(run.file(name), expected_columns(channels, avd)) << name;
  }
  EXPECT_EQ(run.files(), sorted(names));
}

}  // namespace tabulex::testing
