#pragma once

#include <string>
#include <string_view>

#include "support/run.h"

namespace tabulex {

// Reads the data-format descriptor of a section's format line, such as " (8f10.3)": the
// non-blank characters from the first "(" through the first ")", lower-cased. The type letter is
// the first "i", else the first "f", else the first "e"; the digits right before it give
// `nperline` (the first four of them count), the characters after it up to the first "." (or the
// ")") give `nwidthValu` (the first four of them count). Sets `readFormt` to "(" nperline "a"
// nwidthValu ")" and `writeFormt` to "(a" nwidthValu ")", each blank-padded to at least 10.
// A line without parentheses, without a type letter or with a count of 0, or a width that is not
// a whole number from 1 to 99 written in digits, ends the run through nerrmsg; nothing is set
// then.
void parse_format(Run& run, std::string_view string, int& nperline, int& nwidthValu,
                  std::string& readFormt, std::string& writeFormt, int ktest);

// The decimals that a value written without a point carries under the format line: the digits
// after the "." of an "f" or "e" descriptor, 0 for an "i" descriptor or a line without them.
int implied_decimals(std::string_view string);

// The fields a read-format text such as '(8a10)' stands for (trailing blanks allowed): `count`
// fields of `width` characters side by side. False when the text is not of that form or either
// number is 0.
bool read_format_fields(std::string_view readFormt, int& count, int& width);

// The field width a write-format text such as '(a10)' stands for (trailing blanks allowed).
// False when the text is not of that form or the width is 0.
bool write_format_width(std::string_view writeFormt, int& width);

}  // namespace tabulex
