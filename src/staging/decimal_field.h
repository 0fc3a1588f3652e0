#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tabulex {

// Writes the text printf "%.3f" gives for `value` (the binary value rounded to 3 decimals,
// halves to even, "-" kept for a negative value that rounds to 0) so that it ends just before
// `end`, when it has at most `room` characters; returns false, writing nothing, when it has more.
// Ordinary values are converted with integers alone, since every time of a column file and
// every number of a film pair file passes through here.
bool put_decimal_text(float value, char* end, size_t room);
// The same for the number `n` thousandths, negative when `negative` (so "-0.000" for 0).
bool put_thousandths_text(uint64_t n, bool negative, char* end, size_t room);

// Writes `value` into out[0, Width) as printf "%Width.3f" writes it, right-aligned; when that
// takes more than Width characters, Width "*" instead.
template <size_t Width>
void put_decimal_field(float value, char* out) {
  std::memset(out, ' ', Width);
  if (!put_decimal_text(value, out + Width, Width)) std::memset(out, '*', Width);
}

template <size_t Width>
void put_thousandths_field(uint64_t n, bool negative, char* out) {
  std::memset(out, ' ', Width);
  if (!put_thousandths_text(n, negative, out + Width, Width)) std::memset(out, '*', Width);
}

}  // namespace tabulex
