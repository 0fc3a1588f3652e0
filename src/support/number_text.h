#pragma once

#include <string>

namespace tabulex {

// Every number the outputs write anew, each format named after where it is used. Whatever the
// locale: '.' for the decimal point and no grouping.

// `value` with 7 significant digits as %g writes it ("0.02", "371.6373", "1.234568e+07"): the
// measures table.
std::string general_text(double value);

// A spectral value in at least 5 significant digits, right-justified in 10 columns where it
// fits: 4 decimals from 1 up to 99999.9999, more decimals below 1 down to 0.0001, and the
// exponent form "1.2345e-05" beyond; "0.0000" for zero. The computed spectra files.
std::string spectral_value_text(double value);

// The shortest text that reads back as exactly `value` ("0.005", "1e-05"): the catalogue.
std::string shortest_text(double value);

// The record's page: "-0" never shown, and no more digits than asked for.
// `value` with exactly `decimals` digits after the point.
std::string fixed_text(double value, int decimals);
// `value` with at most `digits` significant digits, in the shortest of fixed and exponent form
// ("1234", "0.0123", "1.2e+05").
std::string significant_text(double value, int digits);
// Appends `tenths` / 10 with its one decimal only when not zero ("123", "-4.5"): the coordinates
// of the page's drawings, kept short because a trace has thousands of them.
void append_tenths(std::string& out, long long tenths);

}  // namespace tabulex
