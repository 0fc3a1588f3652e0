#include "staging/decimal_field.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tabulex {
namespace {

// Float layout: sign bit, 8 exponent bits (bias 127), 23 fraction bits.
constexpr int kFractionBits = 23;
constexpr uint32_t kFractionMask = (1u << kFractionBits) - 1;
constexpr uint32_t kExponentMask = 0xff;
// A normal float is (2^23 + fraction) * 2^(exponent - 150); a subnormal is fraction * 2^-149.
constexpr int kExponentBias = 150;
constexpr int kSubnormalExponent = -149;
// Beyond 2^40 no field we write can hold the value; the C library spells it out.
constexpr int kLargestShift = 17;
// Digits of an unsigned 64-bit number, with room for sign and point.
constexpr size_t kMaxText = 24;

// Writes what the C library writes, for what the integer path does not cover (infinities, NaN,
// very large values).
void put_by_printf(float value, size_t width, char* out) {
  char text[64];
  const int n = std::snprintf(text, sizeof text, "%*.3f", static_cast<int>(width),
                              static_cast<double>(value));
  if (n < 0 || static_cast<size_t>(n) > width) {
    std::memset(out, '*', width);
  } else {
    std::memcpy(out, text, width);
  }
}

// The value in thousandths, rounded to the nearest integer with halves going to even.
// `mantissa` * 2^`exponent` is the magnitude; `exponent` is at most kLargestShift.
uint64_t thousandths(uint32_t mantissa, int exponent) {
  const uint64_t scaled = static_cast<uint64_t>(mantissa) * 1000;  // below 2^34
  if (exponent >= 0) return scaled << exponent;
  const int shift = -exponent;
  if (shift > 40) return 0;  // below a quarter of a thousandth
  const uint64_t whole = scaled >> shift;
  const uint64_t rest = scaled & ((uint64_t{1} << shift) - 1);
  const uint64_t half = uint64_t{1} << (shift - 1);
  return rest > half || (rest == half && (whole & 1) != 0) ? whole + 1 : whole;
}

}  // namespace

void put_decimal_field(float value, size_t width, char* out) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  const uint32_t biased = (bits >> kFractionBits) & kExponentMask;
  const int exponent = biased == 0 ? kSubnormalExponent : static_cast<int>(biased) - kExponentBias;
  if (biased == kExponentMask || exponent > kLargestShift) {
    put_by_printf(value, width, out);
    return;
  }
  const uint32_t mantissa =
      biased == 0 ? bits & kFractionMask : (bits & kFractionMask) | (1u << kFractionBits);
  uint64_t n = thousandths(mantissa, exponent);

  // Digits from the right: three decimals, the point, the whole part (at least "0"), the sign.
  char text[kMaxText];
  char* p = text + kMaxText;
  for (int i = 0; i < 3; ++i) {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  *--p = '.';
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  if ((bits >> 31) != 0) *--p = '-';

  const size_t length = static_cast<size_t>(text + kMaxText - p);
  if (length > width) {
    std::memset(out, '*', width);
    return;
  }
  std::memset(out, ' ', width - length);
  std::memcpy(out + (width - length), p, length);
}

}  // namespace tabulex
