/*
 * Formats numbers into fixed-width columns: std::to_chars writes the text to a stack buffer, then
 * fit_right pads it or replaces it with asterisks.
 */
#include "formats/fixed_fields.h"

#include <charconv>
#include <system_error>

namespace tabulex {
namespace {

std::string fit_right(std::string_view text, int width) {
  // Text too wide is not cut, since a shortened number would read as another: 12345 in 4 columns
  // gives "****".
  if (text.size() > size_t(width)) return std::string(size_t(width), '*');
  return std::string(size_t(width) - text.size(), ' ') + std::string(text);
}

}  // namespace

std::string real_field(float value, int width, int decimals) {
  // Room for the widest float written out in full with its decimals.
  char buffer[96];
  const auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (ec != std::errc{}) return std::string(size_t(width), '*');
  return fit_right(std::string_view(buffer, size_t(end - buffer)), width);
}

std::string int_field(long long value, int width) {
  char buffer[24];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc{}) return std::string(size_t(width), '*');
  return fit_right(std::string_view(buffer, size_t(end - buffer)), width);
}

std::string zero_padded(long long value, int digits) {
  std::string text = int_field(value, digits);
  // Negatives are refused before blanks become zeros: -5 in 3 digits is " -5" and would turn into
  // "0-5".
  if (value < 0 || text[0] == '*') return std::string(size_t(digits), '*');
  for (char& c : text) {
    if (c == ' ') c = '0';
  }
  return text;
}

}  // namespace tabulex
