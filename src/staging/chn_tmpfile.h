#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "staging/value_sink.h"
#include "support/run.h"

namespace tabulex {

// Name of the temporary file that stages a section of kind `avd` ("V0", "A1", "A", "V", "D";
// trailing blanks ignored) of channel `Chn` (0..999): "A_chn.001". Empty for any other kind.
std::string chn_tmpfile_name(std::string_view avd, int Chn);

// Stages one data section of a digital record: reads the section's data lines from the input
// file on `lu`, `nperline` values to a line (the last line holds the rest) in fields of the width
// that `readFormt` gives, and writes the temporary file of `avd` and `Chn`, one value per line,
// each value the characters of its field unchanged (a short line gives blank-padded values).
// The input is left at the line after the section; a section of 0 values reads nothing and
// leaves the file empty. Any failure ends the run through nerrmsg.
// Every field that is no number (read_value_field) is reported (report_bad_value) and staged as
// NaN, right-justified in the field's columns (3 at least). A field whose written form other
// readers take otherwise (needs_plain_form) is staged as the number it means
// (put_plain_number), in more columns only when it needs them. When `sink` is given, the numbers
// of the fields go to it a data line at a time, the digits without a point carrying
// `impliedDecimals` decimals, and so do the bad values. Returns the widest value text staged:
// the field width, or more when a field needed it.
int write_chn_tmpfile(Run& run, std::string_view avd, int lu, int npts, int nperline, int Chn,
                      std::string_view readFormt, std::string_view writeFormt, int ktest,
                      int impliedDecimals = 0, ValueSink* sink = nullptr);

}  // namespace tabulex
