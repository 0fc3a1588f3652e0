#include "formats/number_field.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "support/text_util.h"

namespace tabulex {
namespace {

// Powers of ten a double holds exactly.
constexpr int kExactPowers = 22;
constexpr double kPowersOfTen[kExactPowers + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Mantissas of up to this many digits are below 2^53, so a double holds them exactly.
constexpr int kExactDigits = 15;
// Exponents longer than this are refused rather than summed into an overflow.
constexpr int kMaxExponentDigits = 6;

// The number written as `mantissa` (digits and at most one point, no sign) times ten to the
// power `exponent`, by the standard library's correctly rounding reader.
bool read_long_form(std::string_view mantissa, long long exponent, bool negative, double& value) {
  std::string text;
  text.reserve(mantissa.size() + 24);
  if (negative) text.push_back('-');
  text.append(mantissa).append("e").append(std::to_string(exponent));
  double read = 0;
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), read, std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = read;
  return true;
}

}  // namespace

bool read_real_number(std::string_view field, double& value, int impliedDecimals) {
  bool plain = false;
  return read_real_number(field, value, impliedDecimals, plain);
}

bool read_real_number(std::string_view field, double& value, int impliedDecimals, bool& plain) {
  plain = false;
  field = trim_blanks(field);
  const char* p = field.data();
  const char* const end = p + field.size();
  if (p == end) return false;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  const char* const mantissaBegin = p;
  uint64_t digits = 0;
  int digitCount = 0;
  int fractionDigits = 0;
  bool point = false;
  for (; p != end; ++p) {
    if (is_digit(*p)) {
      if (digitCount < 19) digits = digits * 10 + static_cast<uint64_t>(*p - '0');
      ++digitCount;
      if (point) ++fractionDigits;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digitCount == 0) return false;
  const std::string_view mantissa(mantissaBegin, static_cast<size_t>(p - mantissaBegin));
  long long exponent = 0;
  bool plainExponent = true;
  if (p != end) {
    plainExponent = *p == 'e' || *p == 'E';
    if (plainExponent || *p == 'd' || *p == 'D') ++p;
    bool exponentNegative = false;
    if (p != end && (*p == '-' || *p == '+')) {
      exponentNegative = *p == '-';
      ++p;
    } else if (p == mantissaBegin + mantissa.size()) {
      return false;  // neither a letter nor a sign: no exponent
    }
    const char* const exponentBegin = p;
    for (; p != end && is_digit(*p); ++p) {
      if (p - exponentBegin < kMaxExponentDigits) exponent = exponent * 10 + (*p - '0');
    }
    if (p == exponentBegin || p != end || p - exponentBegin > kMaxExponentDigits) return false;
    if (exponentNegative) exponent = -exponent;
  }
  plain = plainExponent && (point || impliedDecimals == 0);
  const long long decimals = (point ? fractionDigits : impliedDecimals) - exponent;
  if (digitCount <= kExactDigits) {
    const double whole = static_cast<double>(digits);
    // Both factors are exact, so one division or multiplication rounds once, as the text does.
    if (digits == 0) {
      value = negative ? -0.0 : 0.0;
      return true;
    }
    if (decimals >= 0 && decimals <= kExactPowers) {
      value = whole / kPowersOfTen[decimals];
      if (negative) value = -value;
      return true;
    }
    if (decimals < 0 && -decimals <= kExactPowers) {
      value = whole * kPowersOfTen[-decimals];
      if (negative) value = -value;
      return true;
    }
  }
  if (read_long_form(mantissa, point ? exponent : exponent - impliedDecimals, negative, value)) {
    return true;
  }
  plain = false;
  return false;
}

bool read_whole_number(std::string_view field, long long& value) {
  field = trim_blanks(field);
  if (!field.empty() && field.front() == '+') {
    field.remove_prefix(1);
    if (!field.empty() && field.front() == '-') return false;
  }
  if (field.empty()) return false;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  return ec == std::errc() && end == field.data() + field.size();
}

}  // namespace tabulex
