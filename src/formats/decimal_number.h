#pragma once

namespace tabulex {

// The most digits after the point that decimal_number takes.
inline constexpr int kMaxExactDecimals = 22;

// The number of a decimal text given as the integer of its digits, signed, below 2^53 in
// magnitude, and the count of its digits after the point (0 to kMaxExactDecimals): the
// correctly rounded double of the text. The integer and the power of ten are both exact in a
// double, so their quotient is rounded once, as strtod rounds the text.
inline double decimal_number(double digits, int decimals) {
  constexpr double kPowersOfTen[kMaxExactDecimals + 1] = {
      1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  return digits / kPowersOfTen[decimals];
}

}  // namespace tabulex
