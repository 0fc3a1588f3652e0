#include "formats/value_field.h"

#include <charconv>
#include <cstring>
#include <limits>

#include "formats/decimal_number.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// The widest number text rebuilt for the conversion: a field is at most 99 columns, plus the
// exponent letter and the digits of an adjusted exponent.
constexpr size_t kNumberTextWidth = 128;
// Stands for an exponent too long to read: far beyond a double either way.
constexpr long long kHugeExponent = 100000;

bool is_exponent_letter(char c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }

const char* past_blanks(const char* p, const char* end) {
  while (p != end && *p == ' ') ++p;
  return p;
}

const char* skip_digits(const char* p, const char* end) {
  while (p != end && is_digit(*p)) ++p;
  return p;
}

// The parts of a plain number, as pointers into its field.
struct NumberParts {
  const char* mantissa;  // sign, digits and point
  const char* mantissaEnd;
  const char* exponent;  // sign and digits, or empty
  const char* exponentEnd;
  bool point;
};

bool split_number(const char* p, const char* end, NumberParts& parts) {
  p = past_blanks(p, end);
  parts.mantissa = p;
  if (p != end && is_sign(*p)) ++p;
  const char* digits = p;
  p = skip_digits(p, end);
  size_t count = static_cast<size_t>(p - digits);
  parts.point = p != end && *p == '.';
  if (parts.point) {
    const char* decimals = ++p;
    p = skip_digits(p, end);
    count += static_cast<size_t>(p - decimals);
  }
  if (count == 0) return false;
  parts.mantissaEnd = p;
  parts.exponent = parts.exponentEnd = p;
  if (p != end && (is_exponent_letter(*p) || is_sign(*p))) {
    if (!is_sign(*p)) ++p;
    parts.exponent = p;
    if (p != end && is_sign(*p)) ++p;
    const char* exponentDigits = p;
    p = skip_digits(p, end);
    if (p == exponentDigits) return false;
    parts.exponentEnd = p;
  }
  return past_blanks(p, end) == end;
}

// Integers below this are exact in a double: decimal_number then gives the correctly rounded
// number, the same that from_chars finds.
constexpr unsigned long long kExactMantissa = 1ULL << 53;

// The number of a mantissa without exponent ("-12.345", or digits with implied decimals) by one
// exact division, the form nearly every field has; false when it falls outside the exact range.
bool exact_number(const char* first, const char* end, int impliedDecimals, double& number) {
  const bool negative = *first == '-';
  if (negative) ++first;
  unsigned long long mantissa = 0;
  int decimals = -1;
  int digits = 0;
  for (const char* p = first; p != end; ++p) {
    if (*p == '.') {
      decimals = 0;
      continue;
    }
    if (++digits > 19) return false;
    mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    if (decimals >= 0) ++decimals;
  }
  if (decimals < 0) decimals = impliedDecimals;
  if (mantissa >= kExactMantissa || decimals < 0 || decimals > kMaxExactDecimals) return false;
  number = decimal_number(static_cast<double>(mantissa), decimals);
  if (negative) number = -number;
  return true;
}

// The number of a plain number's parts; from_chars takes neither a "+" in front nor a D.
double number_of(const NumberParts& parts, int impliedDecimals) {
  const char* first = parts.mantissa;
  if (*first == '+') ++first;
  double number = std::numeric_limits<double>::quiet_NaN();
  const bool implied = !parts.point && impliedDecimals != 0;
  if (parts.exponent == parts.exponentEnd &&
      exact_number(first, parts.mantissaEnd, parts.point ? 0 : impliedDecimals, number)) {
    return number;
  }
  if (parts.exponent == parts.exponentEnd && !implied) {
    std::from_chars(first, parts.mantissaEnd, number);
    return number;
  }
  char text[kNumberTextWidth];
  const size_t length = static_cast<size_t>(parts.mantissaEnd - first);
  if (length + 16 > sizeof text) return number;
  std::memcpy(text, first, length);
  long long exponent = 0;
  const char* digits = parts.exponent;
  if (digits != parts.exponentEnd && *digits == '+') ++digits;
  if (digits != parts.exponentEnd &&
      std::from_chars(digits, parts.exponentEnd, exponent).ec != std::errc()) {
    exponent = *parts.exponent == '-' ? -kHugeExponent : kHugeExponent;  // beyond a long long
  }
  if (implied) exponent -= impliedDecimals;
  char* end = text + length;
  *end++ = 'e';
  end = std::to_chars(end, text + sizeof text, exponent).ptr;
  const std::errc ec = std::from_chars(text, end, number).ec;
  if (ec == std::errc::result_out_of_range) {
    // Beyond a double. A field's digits stand for less than 1e99, so only a positive exponent
    // reaches too large a number (infinity) and only a negative one too small a number (0).
    number = exponent < 0 ? 0.0 : std::numeric_limits<double>::infinity();
    if (*first == '-') number = -number;
  }
  return number;
}

}  // namespace

bool read_value_field(std::string_view field, int impliedDecimals, double* value) {
  NumberParts parts{};
  const bool plain = split_number(field.data(), field.data() + field.size(), parts);
  if (value != nullptr) {
    *value = plain ? number_of(parts, impliedDecimals) : std::numeric_limits<double>::quiet_NaN();
  }
  return plain;
}

}  // namespace tabulex
