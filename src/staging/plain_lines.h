#pragma once

#include <cstddef>

#include "staging/line_shape.h"

namespace tabulex {

// How many lines from `text` on, each the `grid.span` columns of its fields followed by LF, are
// lines of plain numbers (line_shape finds them simple), counted from the first up to `most`;
// `size` characters are there to read at `text`. With `needPoint`, a line counts only when each
// of its fields holds a point. A line counted has no LF among its columns, so it ends where its
// fields do. The lines are checked as many at a time as the processor's widest registers hold.
size_t count_plain_lines(const char* text, size_t size, size_t most, const FieldGrid& grid,
                         bool needPoint);

}  // namespace tabulex
