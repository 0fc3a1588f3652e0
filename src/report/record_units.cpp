/*
 * Gives the units and words that label a channel's data. A length word is looked for line by line
 * in the text header; joined with a kind code, such a word gives a unit. An empty string stands
 * for an unknown unit, and a label then goes without its parentheses.
 */
#include "report/record_units.h"

#include <array>
#include <cctype>

namespace tabulex::report {
namespace {

constexpr std::string_view kUnitsKey = "units:";
constexpr std::array<std::string_view, 5> kLengths = {"cm", "mm", "m", "in", "ft"};

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The length unit named on one header line, or empty.
std::string length_on(std::string_view line) {
  const std::string text = lower(line);
  const size_t key = text.find(kUnitsKey);
  if (key == std::string::npos) return {};
  size_t begin = text.find_first_not_of(' ', key + kUnitsKey.size());
  if (begin == std::string::npos) return {};
  const size_t end = text.find_first_of(" ,;", begin);
  // The word ends at a blank, comma or semicolon, or at the end of the line, where npos as the
  // count takes the rest. "Units: CM, SEC" gives "cm", while "units: cm/s" gives "cm/s", which
  // matches no length.
  const std::string word = text.substr(begin, end == std::string::npos ? end : end - begin);
  for (std::string_view length : kLengths) {
    if (word == length) return word;
  }
  return {};
}

}  // namespace

std::string length_unit(const model::Channel& channel) {
  for (const std::string& line : channel.textHeader) {
    std::string length = length_on(line);
    if (!length.empty()) return length;
  }
  return {};
}

std::string unit_of(std::string_view kind, std::string_view length) {
  // Counts need no length, so this comes before the empty test.
  if (kind == "V0") return "counts";
  if (length.empty()) return {};
  const std::string l(length);
  if (kind == "A" || kind == "A1" || kind == "Sa") return l + "/s\u00B2";
  if (kind == "V" || kind == "Sv" || kind == "PSV") return l + "/s";
  if (kind == "D" || kind == "Sd") return l;
  return {};
}

std::string quantity_of(std::string_view kind) {
  if (kind == "V0") return "raw data";
  if (kind == "A" || kind == "A1") return "acceleration";
  if (kind == "V") return "velocity";
  if (kind == "D") return "displacement";
  return std::string(kind);
}

std::string with_unit(std::string_view name, std::string_view unit) {
  if (unit.empty()) return std::string(name);
  return std::string(name) + " (" + std::string(unit) + ")";
}

}  // namespace tabulex::report
