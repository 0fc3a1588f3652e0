#pragma once

#include <string>

namespace tabulex {

// `value` with 7 significant digits as %g writes it ("0.02", "371.6373", "1.234568e+07"),
// whatever the locale.
std::string general_text(double value);

// A spectral value in at least 5 significant digits, right-justified in 10 columns where it
// fits: 4 decimals from 1 up to 99999.9999, more decimals below 1 down to 0.0001, and the
// exponent form "1.2345e-05" beyond; "0.0000" for zero.
std::string spectral_value_text(double value);

}  // namespace tabulex
