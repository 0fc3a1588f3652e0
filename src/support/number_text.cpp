/*
 * Turns doubles into text with std::to_chars, which ignores the locale. The spectral values are
 * padded to a fixed column width, while the page formats go through shared helpers that name
 * non-finite values and drop the sign of a rounded zero.
 */
#include "support/number_text.h"

#include <charconv>
#include <cmath>

namespace tabulex {
namespace {

// Every value field of a spectra file is 10 columns, as in the volume 3 files.
constexpr size_t kValueWidth = 10;
constexpr int kSignificant = 5;
// Room for any double in fixed form with the decimals a page uses.
constexpr int kMaxDecimals = 12;
// The largest double has 309 digits before the point; with sign, point and 12 decimals that makes
// 323 characters.
constexpr size_t kBufferSize = 400;

std::string formatted(double value, std::chars_format format, int precision) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
  return std::string(buffer, result.ptr);
}

std::string right_justified(std::string text) {
  if (text.size() < kValueWidth) text.insert(0, kValueWidth - text.size(), ' ');
  return text;
}

// Rounding can leave a bare sign: -0.001 with 2 decimals gives "-0.00", which becomes "0.00".
// "-0.01" holds another digit and keeps its sign.
std::string without_negative_zero(std::string text) {
  if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

std::string non_finite_text(double value) {
  return std::isnan(value) ? "NaN" : (value > 0 ? "inf" : "-inf");
}

}  // namespace

std::string general_text(double value) { return formatted(value, std::chars_format::general, 7); }

std::string spectral_value_text(double value) {
  const double size = std::fabs(value);
  if (size >= 1e-4 && size < 1e5) {
    // Each leading zero after the point adds a decimal: 0.0123 has a floored logarithm of -2, so 4
    // + 2 = 6 decimals give "0.012300".
    const int decimals =
        size >= 1 ? kSignificant - 1 : kSignificant - 1 - int(std::floor(std::log10(size)));
    std::string text = formatted(value, std::chars_format::fixed, decimals);
    // Rounding or a sign can overfill the column: 99999.99999 becomes "100000.0000", 11
    // characters, and goes on to the exponent form "1.0000e+05".
    if (text.size() <= kValueWidth) return right_justified(text);
  }
  if (value == 0) return right_justified("0.0000");
  return right_justified(formatted(value, std::chars_format::scientific, kSignificant - 1));
}

std::string shortest_text(double value) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string();
}

std::string fixed_text(double value, int decimals) {
  if (!std::isfinite(value)) return non_finite_text(value);
  char buffer[kBufferSize];
  const int places = decimals < 0 ? 0 : (decimals > kMaxDecimals ? kMaxDecimals : decimals);
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
  if (result.ec != std::errc()) return significant_text(value, 6);
  return without_negative_zero(std::string(buffer, result.ptr));
}

std::string significant_text(double value, int digits) {
  if (!std::isfinite(value)) return non_finite_text(value);
  char buffer[kBufferSize];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
  return without_negative_zero(std::string(buffer, result.ptr));
}

void append_tenths(std::string& out, long long tenths) {
  // The sign is written separately because -5 / 10 is 0 and would lose it; this way -5 gives
  // "-0.5".
  if (tenths < 0) {
    out += '-';
    tenths = -tenths;
  }
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, tenths / 10);
  out.append(buffer, result.ptr);
  if (tenths % 10 != 0) {
    out += '.';
    out += static_cast<char>('0' + tenths % 10);
  }
}

}  // namespace tabulex
