#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tabulex {

// One bit per column of a data line, column 1 in the lowest bit.
using LineBits = unsigned __int128;

// Lines whose fields span up to this many columns are checked as a whole.
inline constexpr size_t kLineShapeColumns = 128;

// Where the fields of a data line lie: `nFields` fields of `width` columns from column 1.
struct FieldGrid {
  size_t width = 0;
  size_t span = 0;      // nFields * width, at most kLineShapeColumns
  LineBits all = 0;     // every column of the fields
  LineBits starts = 0;  // the first column of each field
  LineBits ends = 0;    // the last column of each field
  // The same as bytes, -1 for a column in the set, for the checks made 16 columns at a time.
  alignas(16) signed char allBytes[kLineShapeColumns] = {};
  alignas(16) signed char endBytes[kLineShapeColumns] = {};
};

// The grid of `nFields` fields of `width` columns; span 0 when they do not fit in
// kLineShapeColumns, and such lines are checked field by field.
inline FieldGrid field_grid(size_t nFields, size_t width) {
  FieldGrid grid;
  if (nFields == 0 || width == 0 || nFields * width > kLineShapeColumns) return grid;
  grid.width = width;
  grid.span = nFields * width;
  for (size_t k = 0; k < nFields; ++k) {
    grid.starts |= LineBits{1} << (k * width);
    grid.ends |= LineBits{1} << ((k + 1) * width - 1);
    grid.endBytes[(k + 1) * width - 1] = -1;
  }
  std::memset(grid.allBytes, -1, grid.span);
  grid.all = grid.span == kLineShapeColumns ? ~LineBits{0} : (LineBits{1} << grid.span) - 1;
  return grid;
}

// What one look at a whole data line finds.
struct LineShape {
  // Every field is a number without an exponent that ends in the field's last column (the shape
  // of is_simple_number, right-justified: blanks, an optional sign, digits with at most one
  // point, a digit last). That is how nearly every record writes its values. False says only
  // that some field needs a closer look: a left-justified number is still a number.
  bool simple = false;
  LineBits point = 0;  // the columns of the fields that hold a point
};

namespace detail {

// The checks of line_shape that the column masks decide: no blank or sign after text in a
// field (`blankOrSign`), at most one point in each (`point`).
inline bool runs_are_simple(LineBits blank, LineBits blankOrSign, LineBits point,
                            const FieldGrid& grid) {
  const LineBits afterText = ((~blank & grid.all) << 1) & ~grid.starts & grid.all;
  // The first point of each field: adding the field starts to the columns that are no point
  // carries from each start to the first point, or to the field's last column; the carry never
  // crosses into the next field.
  const LineBits firstPoint = ((~point & ~grid.ends & grid.all) + grid.starts) & point;
  return ((blankOrSign & afterText) | (point & ~firstPoint)) == 0;
}

}  // namespace detail

// Looks at the fields of `grid` in a line (columns past its end blank), 16 columns at a time:
// a character no number has and a last column that is no digit are found on the spot; the rest
// from three column masks, gathered in 64-bit halves by constant shifts (the loop is unrolled).
[[gnu::always_inline]] inline LineShape line_shape(std::string_view line, const FieldGrid& grid) {
  constexpr size_t kChunk = 16;
  constexpr size_t kChunks = kLineShapeColumns / kChunk;
  constexpr size_t kPerHalf = kChunks / 2;
  uint64_t blank[2]{}, blankOrSign[2]{}, point[2]{};
  bool odd = false;  // a character no number has, or a last column that is no digit
#if defined(__SSE2__)
  __m128i oddColumns = _mm_setzero_si128();
#endif
#pragma GCC unroll 8
  for (size_t c = 0; c < kChunks; ++c) {
    const size_t at = c * kChunk;
    if (at >= grid.span) break;
    char tail[kChunk];
    const char* p = tail;
    if (at + kChunk <= line.size()) {
      p = line.data() + at;
    } else {  // the line ends before this chunk does: read a blank-padded copy
      std::memset(tail, ' ', kChunk);
      if (at < line.size()) std::memcpy(tail, line.data() + at, line.size() - at);
    }
    uint64_t b = 0, bs = 0, pt = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i fromZero = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(fromZero, _mm_set1_epi8(9)), fromZero);
    const __m128i isBlank = _mm_cmpeq_epi8(v, _mm_set1_epi8(' '));
    const __m128i isPoint = _mm_cmpeq_epi8(v, _mm_set1_epi8('.'));
    const __m128i isBlankOrSign = _mm_or_si128(
        isBlank,
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('-')), _mm_cmpeq_epi8(v, _mm_set1_epi8('+'))));
    const __m128i known = _mm_or_si128(_mm_or_si128(isBlankOrSign, isDigit), isPoint);
    const auto bytes = [&](const signed char* set) {
      return _mm_load_si128(reinterpret_cast<const __m128i*>(set + at));
    };
    oddColumns = _mm_or_si128(oddColumns, _mm_andnot_si128(known, bytes(grid.allBytes)));
    oddColumns = _mm_or_si128(oddColumns, _mm_andnot_si128(isDigit, bytes(grid.endBytes)));
    b = static_cast<uint32_t>(_mm_movemask_epi8(isBlank));
    bs = static_cast<uint32_t>(_mm_movemask_epi8(isBlankOrSign));
    pt = static_cast<uint32_t>(_mm_movemask_epi8(isPoint));
#else
    for (size_t i = 0; i < kChunk; ++i) {
      const char x = p[i];
      const bool digit = static_cast<unsigned char>(x - '0') < 10;
      const bool blankOrSign = x == ' ' || x == '-' || x == '+';
      odd |= grid.allBytes[at + i] != 0 && !digit && !blankOrSign && x != '.';
      odd |= grid.endBytes[at + i] != 0 && !digit;
      b |= uint64_t{x == ' '} << i;
      bs |= uint64_t{blankOrSign} << i;
      pt |= uint64_t{x == '.'} << i;
    }
#endif
    const size_t half = c / kPerHalf;
    const size_t shift = (c % kPerHalf) * kChunk;
    blank[half] |= b << shift;
    blankOrSign[half] |= bs << shift;
    point[half] |= pt << shift;
  }
#if defined(__SSE2__)
  odd = _mm_movemask_epi8(oddColumns) != 0;
#endif
  const auto join = [](const uint64_t(&h)[2]) { return LineBits{h[1]} << 64 | h[0]; };
  LineShape shape;
  shape.point = join(point) & grid.all;
  shape.simple = !odd && detail::runs_are_simple(join(blank), join(blankOrSign), shape.point, grid);
  return shape;
}

}  // namespace tabulex
