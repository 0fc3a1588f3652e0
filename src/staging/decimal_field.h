#pragma once

#include <cstddef>

namespace tabulex {

// Writes `value` into out[0, width) exactly as printf "%*.3f" writes it with that width (the
// binary value rounded to 3 decimals, halves to even, "-" kept for a negative value that rounds
// to 0), right-aligned; when that takes more than `width` characters, `width` "*" instead.
// Built from integers, with no call to the C library for ordinary values, since every time of a
// column file and every pair of a film record passes through here.
void put_decimal_field(float value, size_t width, char* out);

}  // namespace tabulex
