#pragma once

#include <string_view>

namespace tabulex {

// A data value field of a record's data section is a plain number: blanks before and after it,
// none inside; an optional sign; digits with at most one point (at least one digit); an optional
// exponent, written as E or D in either case with an optional sign ("1.5E-03", "1.5d-3"), or as
// a sign alone ("1.5-03"). Anything else is no number: a blank field, "1 2.3", "1,5", "1.2.3",
// "-0.04O", a lone "-" or ".".
//
// True when `field` is such a number. When `value` is given it receives the number, or NaN
// when there is none; without a point the digits carry `impliedDecimals` decimals, as the
// section's format line says.
bool read_value_field(std::string_view field, int impliedDecimals, double* value);

}  // namespace tabulex
