#pragma once

#include <cstddef>
#include <string_view>

namespace tabulex {

// True when `field`, a number that read_value_field accepts, says its value in a form other
// readers take otherwise: an exponent written with D or with a sign alone ("1.5D+3", "1.5-03"),
// or digits without a point where the format implies `impliedDecimals` > 0 decimals ("1234"
// meaning 1.234).
bool needs_plain_form(std::string_view field, int impliedDecimals);

// Writes `value` in the plainest form that keeps it: fixed point with the fewest digits that
// read back as `value`, or E notation with the fewest digits when that is shorter than fixed
// point would be and fixed point does not fit `width`. The text goes to `out` (at least
// kPlainNumberRoom characters), right-justified in `width` columns when it fits; returns its
// length, at least `width`.
inline constexpr size_t kPlainNumberRoom = 400;
size_t put_plain_number(double value, size_t width, char* out);

}  // namespace tabulex
