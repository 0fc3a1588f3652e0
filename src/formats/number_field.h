#pragma once

#include <cstddef>
#include <string_view>

namespace tabulex {

// Number fields of the text formats other programs write, in the forms Fortran output takes.

// The field without the blanks (spaces and tabs) before and after it.
inline std::string_view trim_blanks(std::string_view field) {
  size_t begin = 0;
  size_t end = field.size();
  while (begin < end && (field[begin] == ' ' || field[begin] == '\t')) ++begin;
  while (end > begin && (field[end - 1] == ' ' || field[end - 1] == '\t')) --end;
  return field.substr(begin, end - begin);
}

// A real field: blanks before and after, none inside; an optional sign; digits with at most one
// point, which may come first or last (".5", "-.8075668E-03", "5."); an optional exponent
// written as E, e, D or d with an optional sign ("1.5E-03", "1.5d+3") or as a sign alone
// ("1.5-03"). Without a point the last `impliedDecimals` digits are decimals, as a Fortran
// F10.3 reads "1234" as 1.234. The value is the double nearest the written number. Returns false
// for a blank field, any other form, and a number beyond the range of a double.
bool read_real_number(std::string_view field, double& value, int impliedDecimals = 0);

// The same, and `plain` tells whether the field, as it stands, is also its number in the plain
// notation every loader reads alike: digits with at most one point, an exponent (if any) written
// with E or e, and a point unless no decimals are implied. Such a field reads back as `value`
// wherever it is copied; one with a D or sign-only exponent or implied decimals does not.
bool read_real_number(std::string_view field, double& value, int impliedDecimals, bool& plain);

// An integer field: blanks before and after, an optional sign, digits. False for anything else
// and for a number beyond a long long.
bool read_whole_number(std::string_view field, long long& value);

}  // namespace tabulex
