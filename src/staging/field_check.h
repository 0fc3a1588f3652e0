#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "formats/fields.h"
#include "formats/value_field.h"
#include "staging/line_shape.h"
#include "staging/number_shape.h"

namespace tabulex {

// The benchmark builds a converter without the check, to measure what the check costs.
#if defined(TABULEX_BENCH_WITHOUT_VALUE_CHECK)
inline constexpr bool kCheckValues = false;
#else
inline constexpr bool kCheckValues = true;
#endif

// Calls `bad(text, k)` for every one of the first `nFields` fields of `width` columns of a data
// line that is no number (read_value_field), `text` being the field blank-padded to `width` and
// `k` its position in the line, from 0.
// Most fields are checked by their shape straight in the line (the last ones of a line from a
// padded copy, since the shape check reads 16 bytes); the few that need it (an exponent, a short
// line, a wide field) go through the full reader.
template <typename Bad>
inline void check_each_field(std::string_view line, int nFields, size_t width, Bad&& bad) {
  const size_t n = static_cast<size_t>(nFields);
  for (size_t k = 0; k < n; ++k) {
    const size_t start = k * width;
    if (width <= kShapeWidth && start + width <= line.size()) {
      const char* p = line.data() + start;
      char padded[kShapeWidth];
      if (start + kShapeWidth > line.size()) {
        std::memset(padded, ' ', kShapeWidth);
        std::memcpy(padded, p, width);
        p = padded;
      }
      if (is_simple_number(p, width)) continue;
    }
    const std::string_view field = field_at(line, k, width);
    if (field.size() == width && read_value_field(field, 0, nullptr)) continue;
    std::string text(field);
    text.resize(width, ' ');
    if (!read_value_field(text, 0, nullptr)) bad(std::string_view(text), k);
  }
}

// check_each_field for a line whose fields lie on `grid`: nearly every line of a record is
// plain numbers, found so by one look at the whole line; only the others go field by field.
// Inline so that the copy loop that runs it on every line keeps it in its own body.
template <typename Bad>
inline void check_fields(std::string_view line, const FieldGrid& grid, int nFields, size_t width,
                         Bad&& bad) {
  if (grid.span != 0 && line_shape(line, grid).simple) return;
  check_each_field(line, nFields, width, bad);
}

}  // namespace tabulex
