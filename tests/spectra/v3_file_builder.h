#pragma once

// Builds small volume 3 files for the tests from a few parameters. Every value of a value
// section is a code that says where it came from: "  a21.0007" is Sa (letter a), channel 2,
// damping 1, period 7; Sd is d, Sv v, Psv p.

#include <array>
#include <charconv>
#include <map>
#include <string>
#include <vector>

namespace tabulex::testing {

// Sections in file order: Sd, Sv, Sa, Psv, ttSd, ttSv, ttSa.
using Sections = std::array<bool, 7>;
inline constexpr Sections kMainFour = {true, true, true, true, false, false, false};

struct V3File {
  int channels = 3;
  std::vector<int> staChn = {1, 2, 3, 4, 5};
  int nPrds = 3;
  int nDamps = 2;
  std::vector<std::string> dampings = {"0.02", "0.05"};
  std::vector<std::string> periods = {"0.1", "1.0", "12.5"};  // generated when empty
  // The lines between the periods and the first damping line (or the Fourier spectra).
  std::vector<std::string> leadIn = {"", "", "", "", ""};
  bool fourierSpectra = false;  // 13 Fourier lines follow the lead-in
  std::string firstDampingLine = "Sd, Sv, Sa, PSSV";
  std::string otherDampingLine = "damping";  // damping lines after channel 1's first
  Sections sections = kMainFour;             // the sections written in every damping block
  // Channel (from 1) -> number of damping blocks it carries before a "/&" damping line.
  std::map<int, int> endsEarly;
  std::map<int, int> ihdr;       // integer header words (from 1) set in every channel
  std::string endMarker = "/&";  // the end-of-channel line
  std::vector<std::string> rhdr = {"5000", "1.23456", "-0.5", "123456789", "1234567.5"};
};

inline std::string padded(std::string text, size_t width) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

inline std::string right_in(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

inline std::string digits(long long value, int width = 0) {
  char buffer[24];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  std::string text(buffer, end);
  while (int(text.size()) < width) text = "0" + text;
  return text;
}

inline char section_letter(int section) { return "dvap"[section]; }

// Value k (from 1) of the section with letter `letter` of channel `chn`, damping `dmp`.
inline std::string value_text(char letter, int chn, int dmp, int k) {
  return std::string("  ") + letter + digits(chn) + digits(dmp) + "." + digits(k, 4);
}

// The text header line `number` of channel `chn` (line 4, 6, 8 and 9 are shown by the run).
inline std::string text_header_line(int chn, int number) {
  switch (number) {
    case 1:
      return "Response Spectra  chn " + digits(chn);
    case 4:
      return "Record 123, Lakeside dam, free field";
    case 6:
      return "Station no. 42   shown up to here";
    case 8:
      return "Component N00E of the record";
    case 9:
      return "Chn " + digits(chn) + ": spectra at some dampings";
    default:
      return "text line " + digits(number) + " of chn " + digits(chn);
  }
}

// Fields of `width` columns, `per_line` to a line; a list of none still takes one line.
inline std::string field_lines(const std::vector<std::string>& fields, size_t width,
                               size_t per_line) {
  std::string out;
  if (fields.empty()) return "\n";
  for (size_t i = 0; i < fields.size(); ++i) {
    out += right_in(fields[i], width);
    if ((i + 1) % per_line == 0 || i + 1 == fields.size()) out += "\n";
  }
  return out;
}

inline std::vector<int> int_header(const V3File& f, int chn) {
  std::vector<int> words(100, 0);
  words[0] = 3;
  words[2] = f.staChn[size_t(chn - 1)];
  words[28] = 10;
  words[29] = 5;
  words[67] = f.nPrds;
  words[68] = f.nDamps;
  words[99] = -1234;
  for (auto [number, value] : f.ihdr) words[size_t(number - 1)] = value;
  return words;
}

inline std::string value_section(char letter, int chn, int dmp) {
  std::vector<std::string> values;
  for (int k = 1; k <= 100; ++k) values.push_back(value_text(letter, chn, dmp, k));
  return field_lines(values, 10, 8);
}

inline std::string junk_lines(const std::string& what, int count) {
  std::string out;
  for (int i = 1; i <= count; ++i) out += "  " + what + " line " + digits(i) + " sd sv /&\n";
  return out;
}

inline std::string damping_block(const V3File& f, int chn, int dmp) {
  std::string out = (chn == 1 && dmp == 1 ? f.firstDampingLine : f.otherDampingLine) + "\n";
  for (int s = 0; s < 4; ++s) {
    if (f.sections[size_t(s)]) out += value_section(section_letter(s), chn, dmp);
  }
  for (int s = 4; s < 7; ++s) {
    if (f.sections[size_t(s)]) out += junk_lines("tt" + digits(s), 13);
  }
  return out;
}

inline std::vector<std::string> period_texts(const V3File& f) {
  if (!f.periods.empty()) return f.periods;
  std::vector<std::string> periods;
  for (int k = 1; k <= f.nPrds; ++k) periods.push_back(digits(k * 50));  // 0.050, 0.100, ...
  return periods;
}

inline std::string channel_block(const V3File& f, int chn) {
  std::string out;
  for (int line = 1; line <= 30; ++line) out += text_header_line(chn, line) + "\n";
  std::vector<std::string> ints;
  for (int word : int_header(f, chn)) ints.push_back(digits(word));
  out += field_lines(ints, 5, 16);
  std::vector<std::string> reals = f.rhdr;
  reals.resize(100, "");
  out += field_lines(reals, 10, 8);
  out += field_lines(f.nDamps > 0 ? f.dampings : std::vector<std::string>{}, 10, 8);
  out += field_lines(f.nPrds > 0 ? period_texts(f) : std::vector<std::string>{}, 10, 8);
  for (const std::string& line : f.leadIn) out += line + "\n";
  if (f.fourierSpectra) out += junk_lines("fourier spectra", 13);
  auto early = f.endsEarly.find(chn);
  for (int dmp = 1; dmp <= f.nDamps; ++dmp) {
    if (early != f.endsEarly.end() && early->second == dmp - 1) {
      return out + "/& (damping line ends channel)\n";
    }
    out += damping_block(f, chn, dmp);
  }
  return out + f.endMarker + "\n";
}

inline std::string build(const V3File& f) {
  std::string out;
  for (int chn = 1; chn <= f.channels; ++chn) out += channel_block(f, chn);
  return out;
}

}  // namespace tabulex::testing
