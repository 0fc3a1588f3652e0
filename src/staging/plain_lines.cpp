/*
 * Counts the unbroken run of fixed-length plain-number lines at the start of a text, so that
 * stage_values can take them in one step. The counter is picked once, by whether the processor has
 * AVX2. The AVX2 counter classifies 32 columns at a time and leaves the lines too near the end of
 * the text to the baseline counter, which relies on line_shape. Both must give the same verdict on
 * a line, or the count would depend on the machine.
 */
#include "staging/plain_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tabulex {
namespace {

// The lines are read ahead by this many characters: they are most often fresh from the file.
constexpr size_t kPrefetchAhead = 2048;

// The columns of the fields' points hold one point in each field.
bool fields_all_have_point(LineBits point, const FieldGrid& grid) {
  // Shifting by the full number of bits in LineBits is undefined, so a field that wide gets its
  // mask without a shift.
  const LineBits field =
      grid.width >= kLineShapeColumns ? ~LineBits{0} : (LineBits{1} << grid.width) - 1;
  for (size_t at = 0; at < grid.span; at += grid.width) {
    if (((point >> at) & field) == 0) return false;
  }
  return true;
}

size_t count_baseline(const char* text, size_t size, size_t most, const FieldGrid& grid,
                      bool needPoint) {
  const size_t length = grid.span + 1;
  size_t n = 0;
  // The LF must fit in `size` too: with a span of 80 and 200 characters, 2 lines of 81 are looked
  // at, and a final line without LF is not counted.
  for (; n < most && (n + 1) * length <= size; ++n) {
    const char* line = text + n * length;
    if (line[grid.span] != '\n') break;
    const LineShape shape = line_shape(std::string_view(line, grid.span), grid);
    if (!shape.simple || (needPoint && !fields_all_have_point(shape.point, grid))) break;
  }
  return n;
}

#if defined(__x86_64__)
// line_shape, 32 columns at a time: the same verdict from the same column masks.
[[gnu::target("avx2")]] LineShape line_shape_avx2(const char* line, const FieldGrid& grid) {
  constexpr size_t kChunk = 32;
  uint64_t blank[2]{}, blankOrSign[2]{}, point[2]{};
  __m256i odd = _mm256_setzero_si256();
  for (size_t c = 0; c * kChunk < grid.span; ++c) {
    const size_t at = c * kChunk;
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(line + at));
    // The subtraction wraps below '0', so one unsigned comparison tests both ends: '5' gives 5 and
    // passes, '.' gives 254, which the minimum cuts to 9.
    const __m256i fromZero = _mm256_sub_epi8(v, _mm256_set1_epi8('0'));
    const __m256i isDigit =
        _mm256_cmpeq_epi8(_mm256_min_epu8(fromZero, _mm256_set1_epi8(9)), fromZero);
    const __m256i isBlank = _mm256_cmpeq_epi8(v, _mm256_set1_epi8(' '));
    const __m256i isPoint = _mm256_cmpeq_epi8(v, _mm256_set1_epi8('.'));
    const __m256i isBlankOrSign =
        _mm256_or_si256(isBlank, _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('-')),
                                                 _mm256_cmpeq_epi8(v, _mm256_set1_epi8('+'))));
    const __m256i known = _mm256_or_si256(_mm256_or_si256(isBlankOrSign, isDigit), isPoint);
    const __m256i all = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(grid.allBytes + at));
    const __m256i ends = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(grid.endBytes + at));
    // Gathers faults over all chunks: a character of no known kind within the fields, or a field
    // whose last column is not a digit.
    odd = _mm256_or_si256(odd, _mm256_andnot_si256(known, all));
    odd = _mm256_or_si256(odd, _mm256_andnot_si256(isDigit, ends));
    const size_t half = at / 64;
    const size_t shift = at % 64;
    // Without the cast to uint32_t, a match in a chunk's last column would sign-extend into the
    // columns above it.
    blank[half] |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(isBlank))} << shift;
    blankOrSign[half] |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(isBlankOrSign))}
                         << shift;
    point[half] |= uint64_t{static_cast<uint32_t>(_mm256_movemask_epi8(isPoint))} << shift;
  }
  const auto join = [](const uint64_t(&h)[2]) { return LineBits{h[1]} << 64 | h[0]; };
  LineShape shape;
  // The last chunk may include the LF and the start of the next line, whose points must not count.
  shape.point = join(point) & grid.all;
  shape.simple = _mm256_testz_si256(odd, odd) &&
                 detail::runs_are_simple(join(blank), join(blankOrSign), shape.point, grid);
  return shape;
}

[[gnu::target("avx2")]] size_t count_avx2(const char* text, size_t size, size_t most,
                                          const FieldGrid& grid, bool needPoint) {
  constexpr size_t kChunk = 32;
  const size_t length = grid.span + 1;
  // The last chunk of a line reads past its fields, up to a chunk: those characters are there.
  const size_t reach = (grid.span + kChunk - 1) / kChunk * kChunk;
  size_t n = 0;
  // With a span of 80, reach is 96: a line with only 81 to 95 characters left would be read past
  // the end, so it goes to the baseline.
  for (; n < most && n * length + std::max(length, reach) <= size; ++n) {
    const char* line = text + n * length;
    __builtin_prefetch(line + kPrefetchAhead);
    if (line[grid.span] != '\n') return n;
    const LineShape shape = line_shape_avx2(line, grid);
    if (!shape.simple || (needPoint && !fields_all_have_point(shape.point, grid))) return n;
  }
  return n + count_baseline(text + n * length, size - n * length, most - n, grid, needPoint);
}

bool has_avx2() { return __builtin_cpu_supports("avx2"); }
#endif

using Count = size_t (*)(const char*, size_t, size_t, const FieldGrid&, bool);

Count best_count() {
#if defined(__x86_64__)
  if (has_avx2()) return count_avx2;
#endif
  return count_baseline;
}

}  // namespace

size_t count_plain_lines(const char* text, size_t size, size_t most, const FieldGrid& grid,
                         bool needPoint) {
  static const Count count = best_count();
  // Zero sends stage_values on to read the line singly.
  if (grid.span == 0) return 0;
  return count(text, size, most, grid, needPoint);
}

}  // namespace tabulex
