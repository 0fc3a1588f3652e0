#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tabulex {

// Fields up to this width are checked by their shape alone; the check reads this many bytes.
inline constexpr size_t kShapeWidth = 16;

// The classes of the first 16 characters at `p`, one bit per character.
struct CharClasses {
  uint32_t blank;
  uint32_t digit;
  uint32_t point;
  uint32_t sign;
};

inline CharClasses char_classes(const char* p) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const auto mask = [](__m128i m) { return static_cast<uint32_t>(_mm_movemask_epi8(m)); };
  const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('0' - 1)),
                                      _mm_cmplt_epi8(v, _mm_set1_epi8('9' + 1)));
  const __m128i sign =
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('-')), _mm_cmpeq_epi8(v, _mm_set1_epi8('+')));
  return {mask(_mm_cmpeq_epi8(v, _mm_set1_epi8(' '))), mask(digit),
          mask(_mm_cmpeq_epi8(v, _mm_set1_epi8('.'))), mask(sign)};
#else
  CharClasses c{};
  for (size_t i = 0; i < kShapeWidth; ++i) {
    const char x = p[i];
    c.blank |= uint32_t{x == ' '} << i;
    c.digit |= uint32_t{static_cast<unsigned>(x - '0') < 10} << i;
    c.point |= uint32_t{x == '.'} << i;
    c.sign |= uint32_t{x == '-' || x == '+'} << i;
  }
  return c;
#endif
}

// True when the field of `width` (1 to 16) characters at `p` is a number without an exponent:
// blanks around it, none inside; an optional sign first; digits with at most one point. Reads
// 16 bytes from `p`. False says only that the field needs the full reader (read_value_field):
// an exponent, or no number at all. This is the check every data value passes, so it looks at
// the whole field at once instead of one character after another.
inline bool is_simple_number(const char* p, size_t width) {
  const CharClasses c = char_classes(p);
  const uint32_t field = (uint32_t{1} << width) - 1;
  const uint32_t text = ~c.blank & field;
  if ((c.digit & text) == 0) return false;
  const uint32_t run = text >> std::countr_zero(text);
  const uint32_t first = text & (~text + 1);
  const uint32_t point = c.point & text;
  return (run & (run + 1)) == 0 && ((c.digit | c.point | c.sign) & text) == text &&
         (c.sign & text & ~first) == 0 && (point & (point - 1)) == 0;
}

}  // namespace tabulex
