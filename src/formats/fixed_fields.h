#pragma once

#include <string>

namespace tabulex {

// `value` with `decimals` decimals, right-justified in `width` columns (a 0 before the point
// below 1); a value that does not fit gives `width` asterisks. Never depends on the locale.
std::string real_field(float value, int width, int decimals);

// `value` right-justified in `width` columns; a value that does not fit gives `width` asterisks.
std::string int_field(long long value, int width);

// `value` in exactly `digits` digits with leading zeros; outside 0 to 10^digits - 1 it gives
// `digits` asterisks.
std::string zero_padded(long long value, int digits);

}  // namespace tabulex
