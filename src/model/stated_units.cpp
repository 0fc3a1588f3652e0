#include "model/stated_units.h"

#include <array>
#include <string_view>

#include "support/text_util.h"

namespace tabulex::model {
namespace {

constexpr std::string_view kUnitsWord = "units";
constexpr std::string_view kLengthKey = "units:";
constexpr std::array<std::string_view, 5> kLengths = {"cm", "mm", "m", "in", "ft"};

// The stated text: the first line with the word decides, even when nothing follows it.
std::string stated_text(const std::vector<std::string>& textHeader) {
  for (const std::string& line : textHeader) {
    const size_t at = lower(line).find(kUnitsWord);
    if (at == std::string::npos) continue;
    std::string_view rest = std::string_view(line).substr(at + kUnitsWord.size());
    const size_t start = rest.find_first_not_of(" :=");
    if (start == std::string_view::npos) return {};
    rest = rest.substr(start);
    return std::string(trimmed(rest.substr(0, rest.find("---"))));
  }
  return {};
}

// The length unit named on one line, or empty.
std::string length_on(std::string_view line) {
  const std::string text = lower(line);
  const size_t key = text.find(kLengthKey);
  if (key == std::string::npos) return {};
  const size_t begin = text.find_first_not_of(' ', key + kLengthKey.size());
  if (begin == std::string::npos) return {};
  const size_t end = text.find_first_of(" ,;", begin);
  const std::string word = text.substr(begin, end == std::string::npos ? end : end - begin);
  for (std::string_view length : kLengths) {
    if (word == length) return word;
  }
  return {};
}

}  // namespace

StatedUnits parse_stated_units(const std::vector<std::string>& textHeader) {
  StatedUnits units;
  units.stated = stated_text(textHeader);
  for (const std::string& line : textHeader) {
    units.length = length_on(line);
    if (!units.length.empty()) break;
  }
  return units;
}

}  // namespace tabulex::model
