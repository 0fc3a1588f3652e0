/*
 * Formats numbers with std::to_chars and, for spectral values, picks between fixed and exponent
 * form by magnitude and by what fits the column.
 */
#include "response/number_text.h"

#include <charconv>
#include <cmath>

namespace tabulex {
namespace {

// Every value field of a spectra file is 10 columns, as in the volume 3 files.
constexpr size_t kValueWidth = 10;
constexpr int kSignificant = 5;

std::string formatted(double value, std::chars_format format, int precision) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
  return std::string(buffer, result.ptr);
}

std::string right_justified(std::string text) {
  if (text.size() < kValueWidth) text.insert(0, kValueWidth - text.size(), ' ');
  return text;
}

}  // namespace

std::string general_text(double value) { return formatted(value, std::chars_format::general, 7); }

std::string spectral_value_text(double value) {
  const double size = std::fabs(value);
  if (size >= 1e-4 && size < 1e5) {
    // Below 1 the decimals grow as the exponent falls: 0.0234 has floor(log10) = -2, so 4 + 2 = 6
    // decimals give "0.023400".
    const int decimals =
        size >= 1 ? kSignificant - 1 : kSignificant - 1 - int(std::floor(std::log10(size)));
    std::string text = formatted(value, std::chars_format::fixed, decimals);
    // A minus sign can overflow the field: "-12345.0000" has 11 characters, so that value goes on
    // to the exponent form.
    if (text.size() <= kValueWidth) return right_justified(text);
  }
  if (value == 0) return right_justified("0.0000");
  return right_justified(formatted(value, std::chars_format::scientific, kSignificant - 1));
}

}  // namespace tabulex
