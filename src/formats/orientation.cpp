/*
 * Turns a component's name into an azimuth and a horizontal flag, leaving unset what the name does
 * not tell. The name is trimmed and upper-cased, then tried as degrees, as a listed word and last
 * as a three-character code, whose final character goes to the channel letter lookup. The first
 * match decides.
 */
#include "formats/orientation.h"

#include <array>
#include <string>

#include "formats/number_field.h"

namespace tabulex {
namespace {

std::string upper_cased(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool is_letter(char c) { return c >= 'A' && c <= 'Z'; }

template <size_t N>
bool one_of(const std::string& name, const std::array<std::string_view, N>& words) {
  for (std::string_view word : words) {
    if (name == word) return true;
  }
  return false;
}

}  // namespace

Orientation orientation_of_channel_letter(char letter) {
  switch (letter) {
    case 'N':
    case 'n':
      return {0.0, true};
    case 'E':
    case 'e':
      return {90.0, true};
    case 'Z':
    case 'z':
      return {std::nullopt, false};
    case '1':
    case '2':
      return {std::nullopt, true};
    default:
      return {};
  }
}

Orientation orientation_of_component(std::string_view name) {
  const std::string word = upper_cased(trim_blanks(name));
  // At most three digits reach std::stoi, so it can neither throw nor overflow. A lone "1" is one
  // degree here, not channel letter 1.
  if (!word.empty() && word.size() <= 3 && word.find_first_not_of("0123456789") == word.npos) {
    const int degrees = std::stoi(word);
    if (degrees > 360) return {};
    // 360 wraps to 0, which keeps the azimuth below 360.
    return {static_cast<double>(degrees % 360), true};
  }
  constexpr std::array<std::string_view, 10> kVertical = {"UP",   "DWN",      "DOWN", "V",   "VER",
                                                          "VERT", "VERTICAL", "UD",   "U-D", "Z"};
  constexpr std::array<std::string_view, 4> kNorth = {"N", "NS", "N-S", "NORTH"};
  constexpr std::array<std::string_view, 4> kEast = {"E", "EW", "E-W", "EAST"};
  constexpr std::array<std::string_view, 6> kOther = {"TRANSVERSE", "TRAN",   "LONGITUDINAL",
                                                      "LONG",       "RADIAL", "RAD"};
  // The word lists must come before the channel code: "DWN" has that shape too and would read as
  // north by its N.
  if (one_of(word, kVertical)) return {std::nullopt, false};
  if (one_of(word, kNorth)) return {0.0, true};
  if (one_of(word, kEast)) return {90.0, true};
  if (one_of(word, kOther)) return {std::nullopt, true};
  if (word.size() == 3 && is_letter(word[0]) && is_letter(word[1])) {
    return orientation_of_channel_letter(word[2]);
  }
  return {};
}

}  // namespace tabulex
