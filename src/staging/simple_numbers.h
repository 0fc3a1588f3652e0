#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "formats/decimal_number.h"
#include "staging/line_shape.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tabulex {

namespace detail {

#if defined(__SSE2__)
// 16 bytes of 0 then 16 of -1: the 16 read from `kOnes + n` end in n bytes of -1.
inline constexpr char kOnes[32] = {0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
                                   -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

inline __m128i last_bytes(size_t n) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(kOnes + n));
}

// Where the point of a field stands, as window_digits needs it.
struct PointPlace {
  __m128i afterPoint;  // the bytes of the 16-byte window after the point: all without a point
  int decimals;
};

// Of a field of `width` columns whose point is the lowest bit of `points` (none if 0).
inline PointPlace point_place(uint32_t points, size_t width, int impliedDecimals) {
  if (points == 0) return {last_bytes(16), impliedDecimals};
  const auto inField = static_cast<size_t>(std::countr_zero(points));
  return {last_bytes(width - 1 - inField), static_cast<int>(width - 1 - inField)};
}

// The digits of the last `width` bytes of the 16 at `window`, a field of a line that line_shape
// found simple, as one integer, the point (`afterPoint`) left out, other characters read as 0;
// and whether a minus sign is among them. The digits before the point move one place to the right
// over it, then the 16 places are summed in pairs, fours and eights by multiply-adds.
[[gnu::always_inline]] inline uint64_t window_digits(const char* window, size_t width,
                                                     __m128i afterPoint, bool& negative) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window));
  const __m128i inField = last_bytes(width);
  negative = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('-')), inField));
  // A simple field has nothing above '9': every other character saturates to 0.
  __m128i digits = _mm_and_si128(_mm_subs_epu8(v, _mm_set1_epi8('0')), inField);
  digits = _mm_or_si128(_mm_andnot_si128(afterPoint, _mm_slli_si128(digits, 1)),
                        _mm_and_si128(afterPoint, digits));
  const __m128i zero = _mm_setzero_si128();
  const __m128i tens = _mm_set_epi16(1, 10, 1, 10, 1, 10, 1, 10);
  const __m128i pairs = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(digits, zero), tens),
                                        _mm_madd_epi16(_mm_unpackhi_epi8(digits, zero), tens));
  const __m128i fours = _mm_madd_epi16(pairs, _mm_set_epi16(1, 100, 1, 100, 1, 100, 1, 100));
  const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours),
                                        _mm_set_epi16(1, 10000, 1, 10000, 1, 10000, 1, 10000));
  const auto high = static_cast<uint32_t>(_mm_cvtsi128_si32(eights));
  const auto low = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
  return uint64_t{high} * 100000000 + low;
}
#endif

}  // namespace detail

// Calls `take(digits, decimals)` for each field of a line that line_shape found simple, in
// order: the integer of the field's digits, signed, and the count of its decimals, a field
// without a point carrying `impliedDecimals`; decimal_number(digits, decimals) is the number
// read_value_field gives. Left apart, the two let a caller that only compares the fields of a
// section skip the division. Each field is read from the 16 bytes that end at its last column,
// all its digits at once. Returns false, having called nothing, where it does not apply (fields
// wider than 15 columns, decimals an exact division cannot take, no SSE2): the caller then reads
// field by field. W is the width when it is fixed at compile time, else 0.
template <size_t W, typename Take>
inline bool take_simple_numbers(std::string_view line, LineBits point, const FieldGrid& grid,
                                int impliedDecimals, Take&& take) {
#if defined(__SSE2__)
  constexpr size_t kWindow = 16;
  const size_t width = W != 0 ? W : grid.width;
  if (width >= kWindow || impliedDecimals < 0 || impliedDecimals > kMaxExactDecimals) {
    return false;
  }
  // The first fields' windows begin before the line: they are read from a copy behind blanks.
  char head[2 * kWindow];
  std::memset(head, ' ', kWindow);
  std::memcpy(head + kWindow, line.data(), std::min(kWindow, line.size()));
  const uint32_t fieldMask = (uint32_t{1} << width) - 1;
  // Records write every value of a section with the same decimals: the point then stands in the
  // same column of each field, found once for the line.
  const auto firstPoints = static_cast<uint32_t>(point) & fieldMask;
  const bool samePlaces = (point & grid.all) == LineBits{firstPoints} * grid.starts;
  const detail::PointPlace common = detail::point_place(firstPoints, width, impliedDecimals);
  for (size_t start = 0; start < grid.span; start += width) {
    const size_t end = start + width;
    const char* window = end >= kWindow ? line.data() + end - kWindow : head + end;
    const detail::PointPlace place =
        samePlaces ? common
                   : detail::point_place(static_cast<uint32_t>(point >> start) & fieldMask, width,
                                         impliedDecimals);
    bool negative = false;
    const uint64_t digits = detail::window_digits(window, width, place.afterPoint, negative);
    // The sign goes on without a branch: signs come in no order a branch could learn.
    const double magnitude = static_cast<double>(digits);
    take(std::bit_cast<double>(std::bit_cast<uint64_t>(magnitude) ^ (uint64_t{negative} << 63)),
         place.decimals);
  }
  return true;
#else
  (void)line, (void)point, (void)grid, (void)impliedDecimals, (void)take;
  return false;
#endif
}

}  // namespace tabulex
