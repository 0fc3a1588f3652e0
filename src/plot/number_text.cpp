/*
 * Writes numbers through std::to_chars, which takes no notice of the locale, into buffers on the
 * stack. The functions for doubles name values that are not finite themselves and drop the minus
 * from a result that shows as zero. append_tenths works in integers throughout, so it rounds
 * nothing.
 */
#include "plot/number_text.h"

#include <charconv>
#include <cmath>

namespace tabulex::plot {
namespace {

// Room for any double in fixed form with the decimals a page uses.
constexpr int kMaxDecimals = 12;
// The largest double has 309 digits before the point; sign, point and 12 decimals bring it to 323
// characters.
constexpr size_t kBufferSize = 400;

std::string without_negative_zero(std::string text) {
  // "-0.00" loses its sign, while "-0.01" keeps it because of the 1.
  if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

}  // namespace

std::string fixed_text(double value, int decimals) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "inf" : "-inf");
  char buffer[kBufferSize];
  const int places = decimals < 0 ? 0 : (decimals > kMaxDecimals ? kMaxDecimals : decimals);
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places);
  if (result.ec != std::errc()) return significant_text(value, 6);
  return without_negative_zero(std::string(buffer, result.ptr));
}

std::string significant_text(double value, int digits) {
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "inf" : "-inf");
  char buffer[kBufferSize];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
  return without_negative_zero(std::string(buffer, result.ptr));
}

void append_tenths(std::string& out, long long tenths) {
  // The sign is written apart because -4 / 10 is 0 and would lose it: -4 gives "-0.4".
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

}  // namespace tabulex::plot
