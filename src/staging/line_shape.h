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
  }
  grid.all = grid.span == kLineShapeColumns ? ~LineBits{0} : (LineBits{1} << grid.span) - 1;
  return grid;
}

// The classes of the characters of a line's fields; columns past the end of the line are blank.
struct LineClasses {
  LineBits blank = 0;
  LineBits digit = 0;
  LineBits point = 0;
  LineBits sign = 0;
};

// Sixteen columns at a time, each class gathered in two 64-bit halves by constant shifts
// (the loop is unrolled), so the masks stay in registers.
[[gnu::always_inline]] inline LineClasses line_classes(std::string_view line, size_t span) {
  constexpr size_t kChunk = 16;
  constexpr size_t kChunks = kLineShapeColumns / kChunk;
  constexpr size_t kPerHalf = kChunks / 2;
  uint64_t blank[2]{}, digit[2]{}, point[2]{}, sign[2]{};
#pragma GCC unroll 8
  for (size_t c = 0; c < kChunks; ++c) {
    const size_t at = c * kChunk;
    if (at >= span) break;
    char tail[kChunk];
    const char* p = line.data() + at;
    if (at + kChunk > line.size()) {  // the line ends inside this chunk: read a blank-padded copy
      std::memset(tail, ' ', kChunk);
      if (at < line.size()) std::memcpy(tail, p, line.size() - at);
      p = tail;
    }
    uint64_t b = 0, d = 0, pt = 0, sg = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i fromZero = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(fromZero, _mm_set1_epi8(9)), fromZero);
    const __m128i isSign =
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('-')), _mm_cmpeq_epi8(v, _mm_set1_epi8('+')));
    b = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(' '))));
    d = static_cast<uint32_t>(_mm_movemask_epi8(isDigit));
    pt = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('.'))));
    sg = static_cast<uint32_t>(_mm_movemask_epi8(isSign));
#else
    for (size_t i = 0; i < kChunk; ++i) {
      const char x = p[i];
      b |= uint64_t{x == ' '} << i;
      d |= uint64_t{static_cast<unsigned char>(x - '0') < 10} << i;
      pt |= uint64_t{x == '.'} << i;
      sg |= uint64_t{x == '-' || x == '+'} << i;
    }
#endif
    const size_t half = c / kPerHalf;
    const size_t shift = (c % kPerHalf) * kChunk;
    blank[half] |= b << shift;
    digit[half] |= d << shift;
    point[half] |= pt << shift;
    sign[half] |= sg << shift;
  }
  const auto join = [](const uint64_t(&h)[2]) { return LineBits{h[1]} << 64 | h[0]; };
  return {join(blank), join(digit), join(point), join(sign)};
}

// True when every field of the line is a number without an exponent that ends in the field's
// last column (is_simple_number's shape, right-justified: blanks, an optional sign, digits with
// at most one point, a digit last). That is how nearly every record writes its values, and it
// can be checked on the whole line at once from its column masks. False says only that some
// field needs a closer look (check_each_field): a left-justified number is still a number.
[[gnu::always_inline]] inline bool fields_are_simple(const LineClasses& c, const FieldGrid& grid) {
  const LineBits text = ~c.blank & grid.all;
  // Text in the column before, within the same field.
  const LineBits afterText = (text << 1) & ~grid.starts & grid.all;
  // The first point of each field: adding the field starts to the columns that are no point
  // carries from each start to the first point, or to the field's last column; the carry never
  // crosses into the next field.
  const LineBits firstPoint = ((~c.point & ~grid.ends & grid.all) + grid.starts) & c.point;
  const LineBits bad = (text & ~(c.digit | c.point | c.sign))  // a character no number has
                       | (grid.ends & ~c.digit)                // no digit last
                       | ((c.blank | c.sign) & afterText)      // a blank or sign after text
                       | (c.point & grid.all & ~firstPoint);   // a second point
  return bad == 0;
}

}  // namespace tabulex
