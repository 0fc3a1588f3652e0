#pragma once

#include <string>

namespace tabulex::plot {

// Numbers as a page shows them: '.' for the decimal point and no grouping whatever the locale,
// "-0" never shown, and no more digits than asked for.

// `value` with exactly `decimals` digits after the point.
std::string fixed_text(double value, int decimals);
// `value` with at most `digits` significant digits, in the shortest of fixed and exponent form
// ("1234", "0.0123", "1.2e+05").
std::string significant_text(double value, int digits);

// Appends `tenths` / 10 with its one decimal only when not zero ("123", "-4.5"): the coordinates
// of the page's drawings, kept short because a trace has thousands of them.
void append_tenths(std::string& out, long long tenths);

}  // namespace tabulex::plot
