#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tabulex {

// Decimals of the time column when the interval is a whole number of milliseconds; the column
// is then 8 characters, printf "%8.3f" of the single-precision time.
inline constexpr int kTimeDecimals = 3;
inline constexpr size_t kTimeWidth = 8;
// The most decimals the time column carries, however many the interval's field needs.
inline constexpr int kMaxTimeDecimals = 6;

// The time column of a column file: sample i is at i * interval seconds.
struct TimeColumn {
  float dt = 0.0f;       // the interval as the header's single-precision word gives it
  double seconds = 0.0;  // the interval read again from its field's text
  int decimals = kTimeDecimals;
  // The interval as its field writes it, `mantissa` units of 10^-exactDecimals s; exactDecimals
  // is -1 when the field gives no exact decimal (it did not read, or has too many digits).
  uint64_t mantissa = 0;
  int exactDecimals = -1;

  // Wider by each decimal beyond 3, so the whole part keeps the room it has today.
  size_t width() const { return kTimeWidth + static_cast<size_t>(decimals - kTimeDecimals); }
  // Sample `i`'s time in units of 10^-decimals s: the exact decimal multiple of the interval,
  // rounded half up where it has more decimals than the column.
  uint64_t units(int64_t i) const;
  // The column counts exact decimal steps; otherwise a 3-decimal column prints the
  // single-precision multiple of `dt`.
  bool exact() const { return exactDecimals >= 0 || decimals != kTimeDecimals; }
};

// The time column of the interval written in the real header field `field`, whose number
// divided by `divisor` (a power of ten) is the interval in seconds; `dt` is that quotient in
// single precision. It carries the decimals the field's number needs in seconds, 3 at least and
// kMaxTimeDecimals at most; when the field does not read, the decimals the double `dt` needs.
TimeColumn time_column(float dt, std::string_view field, float divisor);

// Writes `units` (in units of 10^-decimals) with `decimals` decimals so that it ends just before
// `end`, when that takes at most `room` characters; returns false, writing nothing, when not.
bool put_units_text(uint64_t units, int decimals, char* end, size_t room);

}  // namespace tabulex
