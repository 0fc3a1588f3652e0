#include "measures/record_text.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace tabulex {
namespace {

// The line shown for every channel, by volume 0 to 3 (from 1).
constexpr std::array<size_t, 4> kNamingLine = {8, 7, 8, 9};

std::string trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string naming_line(const model::Channel& channel) {
  if (channel.volume < 0 || channel.volume > 3) return "";
  const size_t line = kNamingLine[size_t(channel.volume)];
  if (channel.textHeader.size() < line) return "";
  const std::string& text = channel.textHeader[line - 1];
  return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

std::string stated_units(const std::vector<std::string>& textHeader) {
  for (const std::string& line : textHeader) {
    const size_t at = lowered(line).find("units");
    if (at == std::string::npos) continue;
    std::string_view rest = std::string_view(line).substr(at + 5);
    const size_t start = rest.find_first_not_of(" :=");
    if (start == std::string_view::npos) return "";
    rest = rest.substr(start);
    return trimmed(rest.substr(0, rest.find("---")));
  }
  return "";
}

}  // namespace tabulex
