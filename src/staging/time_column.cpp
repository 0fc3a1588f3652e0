#include "staging/time_column.h"

#include <cmath>
#include <cstring>

#include "formats/fields.h"

namespace tabulex {
namespace {

double power_of_ten(int n) {
  double p = 1.0;
  for (int k = 0; k < n; ++k) p *= 10.0;
  return p;
}

uint64_t power_of_ten_int(int n) {
  uint64_t p = 1;
  for (int k = 0; k < n; ++k) p *= 10;
  return p;
}

// The most decimals an interval's field may have for its exact steps: a mantissa of up to 15
// digits times a row number keeps well inside 64 bits.
constexpr int kMaxExactIntervalDecimals = 12;

// The decimals of a power of ten at least 1: 3 for 1000.
int decimals_of_divisor(float divisor) {
  int n = 0;
  for (double p = 1.0; p < divisor; p *= 10.0) ++n;
  return n;
}

// The fewest decimals, up to kMaxTimeDecimals, that hold `seconds` within double rounding.
int decimals_of_double(double seconds) {
  for (int d = kTimeDecimals; d < kMaxTimeDecimals; ++d) {
    const double scaled = seconds * power_of_ten(d);
    if (std::fabs(scaled - std::nearbyint(scaled)) <= 1e-9 * scaled) return d;
  }
  return kMaxTimeDecimals;
}

}  // namespace

uint64_t TimeColumn::units(int64_t i) const {
  if (exactDecimals >= 0) {
    const uint64_t steps = static_cast<uint64_t>(i) * mantissa;
    if (exactDecimals <= decimals) return steps * power_of_ten_int(decimals - exactDecimals);
    const uint64_t cut = power_of_ten_int(exactDecimals - decimals);
    return (steps + cut / 2) / cut;
  }
  const double scaled = seconds * power_of_ten(decimals);
  const double step = std::nearbyint(scaled);
  // An interval the decimals hold: exact integer steps, so no time drifts however far it is.
  if (std::fabs(scaled - step) <= 1e-9 * scaled)
    return static_cast<uint64_t>(i) * static_cast<uint64_t>(step);
  return static_cast<uint64_t>(std::llround(static_cast<double>(i) * scaled));
}

TimeColumn time_column(float dt, std::string_view field, float divisor) {
  TimeColumn column;
  column.dt = dt;
  double value = 0;
  if (!read_real_field(field, value)) value = static_cast<double>(dt) * divisor;
  column.seconds = value / divisor;
  if (!(column.seconds > 0) || !std::isfinite(column.seconds)) return column;
  const int fieldDecimals = real_field_decimals(field);
  const int decimals = fieldDecimals >= 0 ? fieldDecimals + decimals_of_divisor(divisor)
                                          : decimals_of_double(column.seconds);
  column.decimals = decimals < kTimeDecimals      ? kTimeDecimals
                    : decimals > kMaxTimeDecimals ? kMaxTimeDecimals
                                                  : decimals;
  if (fieldDecimals >= 0 && decimals >= 0 && decimals <= kMaxExactIntervalDecimals) {
    column.exactDecimals = decimals;
    column.mantissa = static_cast<uint64_t>(std::llround(column.seconds * power_of_ten(decimals)));
  }
  return column;
}

bool put_units_text(uint64_t units, int decimals, char* end, size_t room) {
  char text[32];
  char* p = text + sizeof text;
  for (int d = 0; d < decimals; ++d, units /= 10) *--p = static_cast<char>('0' + units % 10);
  *--p = '.';
  do {
    *--p = static_cast<char>('0' + units % 10);
    units /= 10;
  } while (units != 0);
  const size_t n = static_cast<size_t>(text + sizeof text - p);
  if (n > room) return false;
  std::memcpy(end - n, p, n);
  return true;
}

}  // namespace tabulex
