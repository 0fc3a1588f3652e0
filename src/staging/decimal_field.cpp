#include "staging/decimal_field.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace tabulex {
namespace {

// Float layout: sign bit, 8 exponent bits, 23 fraction bits. A normal float is
// (2^23 + fraction) * 2^(exponent - 150); a subnormal one is fraction * 2^-149.
constexpr int kFractionBits = 23;
constexpr uint32_t kFractionMask = (1u << kFractionBits) - 1;
constexpr uint32_t kExponentMask = 0xff;
constexpr int kExponentBias = 150;
constexpr int kSubnormalExponent = -149;
// Up to 2^41 the value in thousandths fits 64 bits exactly; beyond, the C library spells it out
// (no field holds such a number anyway).
constexpr int kLargestExponent = 17;
// A shift this large leaves less than half a thousandth, whatever the mantissa.
constexpr int kVanishingShift = 40;

// ".000" to ".999": the point and the decimals of a number in thousandths, one copy each; the
// last three characters also serve as three-digit groups of the whole part.
struct Thousandths {
  char text[1000][4];
};

constexpr Thousandths make_thousandths() {
  Thousandths t{};
  for (int i = 0; i < 1000; ++i) {
    t.text[i][0] = '.';
    t.text[i][1] = static_cast<char>('0' + i / 100);
    t.text[i][2] = static_cast<char>('0' + i / 10 % 10);
    t.text[i][3] = static_cast<char>('0' + i % 10);
  }
  return t;
}

constexpr Thousandths kThousandths = make_thousandths();

// Writes the `digits` digits of `n` so that they end just before `end`.
void put_digits(uint64_t n, size_t digits, char* end) {
  for (; digits > 3; digits -= 3, n /= 1000) {
    end -= 3;
    std::memcpy(end, kThousandths.text[n % 1000] + 1, 3);
  }
  const char* group = kThousandths.text[n];
  switch (digits) {  // copies of a known length
    case 3:
      std::memcpy(end - 3, group + 1, 3);
      break;
    case 2:
      std::memcpy(end - 2, group + 2, 2);
      break;
    default:
      end[-1] = group[3];
  }
}

// `mantissa` * 2^`exponent` in thousandths, rounded to the nearest integer, halves to even.
uint64_t thousandths(uint32_t mantissa, int exponent) {
  const uint64_t scaled = static_cast<uint64_t>(mantissa) * 1000;  // below 2^34
  if (exponent >= 0) return scaled << exponent;
  const int shift = -exponent;
  if (shift > kVanishingShift) return 0;
  const uint64_t whole = scaled >> shift;
  const uint64_t rest = scaled & ((uint64_t{1} << shift) - 1);
  const uint64_t half = uint64_t{1} << (shift - 1);
  return rest > half || (rest == half && (whole & 1) != 0) ? whole + 1 : whole;
}

// What the C library writes, for infinities, NaN and very large values.
bool put_text_by_printf(float value, char* end, size_t room) {
  char text[64];
  const int n = std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
  if (n < 0 || static_cast<size_t>(n) > room) return false;
  std::memcpy(end - n, text, static_cast<size_t>(n));
  return true;
}

// Digits of `n`, at least 1; found by comparing, so no division waits on another.
size_t digit_count(uint64_t n) {
  size_t count = 1;
  for (uint64_t power = 10; n >= power && count < 19; power *= 10) ++count;
  return count;
}

}  // namespace

bool put_decimal_text(float value, char* end, size_t room) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  const uint32_t biased = (bits >> kFractionBits) & kExponentMask;
  const int exponent = biased == 0 ? kSubnormalExponent : static_cast<int>(biased) - kExponentBias;
  if (biased == kExponentMask || exponent > kLargestExponent) {
    return put_text_by_printf(value, end, room);
  }
  const uint32_t fraction = bits & kFractionMask;
  const uint64_t n =
      thousandths(biased == 0 ? fraction : fraction | (1u << kFractionBits), exponent);
  return put_thousandths_text(n, (bits >> 31) != 0, end, room);
}

bool put_thousandths_text(uint64_t n, bool negative, char* end, size_t room) {
  const uint64_t whole = n / 1000;
  // Sign, whole part (at least "0"), point, three decimals.
  const size_t digits = digit_count(whole);
  if ((negative ? 1 : 0) + digits + 4 > room) return false;
  std::memcpy(end - 4, kThousandths.text[n % 1000], 4);
  put_digits(whole, digits, end - 4);
  if (negative) end[-5 - static_cast<ptrdiff_t>(digits)] = '-';
  return true;
}

}  // namespace tabulex
