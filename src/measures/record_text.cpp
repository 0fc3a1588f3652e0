#include "measures/record_text.h"

#include <array>

namespace tabulex {
namespace {

// The line shown for every channel, by volume 0 to 3 (from 1).
constexpr std::array<size_t, 4> kNamingLine = {8, 7, 8, 9};

}  // namespace

std::string naming_line(const model::Channel& channel) {
  if (channel.otherFormat || channel.volume < 0 || channel.volume > 3) return "";
  const size_t line = kNamingLine[size_t(channel.volume)];
  if (channel.textHeader.size() < line) return "";
  const std::string& text = channel.textHeader[line - 1];
  return std::string(text.substr(0, text.find_last_not_of(' ') + 1));
}

}  // namespace tabulex
