#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/text_file.h"

namespace tabulex {

// Fixed-width fields of the record files.
// Integer header: 100 fields of 5 columns, 16 to a line, so 7 lines.
inline constexpr int kIntWidth = 5;
inline constexpr int kIntsPerLine = 16;
// Real header, dampings, periods and volume 3 values: fields of 10 columns, 8 to a line.
inline constexpr int kRealWidth = 10;
inline constexpr int kRealsPerLine = 8;
// Film pairs: fields of 7 columns, 10 to a line (5 pairs).
inline constexpr int kPairWidth = 7;
inline constexpr int kPairsFieldsPerLine = 10;
// Decimals implied when a real or pair field has no decimal point.
inline constexpr int kImpliedDecimals = 3;
// Text lines are compared, copied and shown as 80 columns.
inline constexpr size_t kTextWidth = 80;

// Field `index` (from 0) of `width` columns: the part of the line it covers, shorter or empty
// where the line is shorter (a missing column reads as a blank).
std::string_view field_at(std::string_view line, size_t index, size_t width);

// An integer field: optional sign and digits, blanks anywhere ignored, all blank reads 0.
// Returns false when the field is not a whole number (or does not fit an int).
bool read_int_field(std::string_view field, int& value);

// A real field: blanks ignored, all blank reads 0; without a decimal point the digits carry
// kImpliedDecimals implied decimals. An exponent may follow as E or D in either case ("1.5E-03",
// "1.5d-3") or as a signed exponent without a letter ("1.5-03"). Returns false for anything else.
bool read_real_field(std::string_view field, float& value);
// The same as a double, for the numbers a capability works with; refuses only what no double
// holds.
bool read_real_field(std::string_view field, double& value);
// The decimal places the number of a real field needs, as read_real_field reads it (trailing
// zeros need none): 4 for "0.0025", 4 for "2.5E-3", 3 for "5" (5 implied thousandths), 0 for
// "2.000". -1 when the field does not read.
int real_field_decimals(std::string_view field);

// Reads the next line as a text line of exactly 80 columns (blank-padded or cut).
ReadStatus read_text_line(TextFile& in, std::string& line);

// Outcome of reading a list of numeric fields that spans lines.
enum class ListStatus { ok, end_of_file, read_error, bad_field };

// Reads `count` integer fields, 16 to a line, into `values`; a count of 0 or less still passes
// over one line. Every line read is blank-padded or cut to 80 columns.
ListStatus read_int_list(TextFile& in, int count, int* values,
                         std::vector<std::string>* lines = nullptr);
// Reads `count` real fields, 8 to a line; if `lines` is given, the lines as read (80 columns) are
// appended to it. A count of 0 or less still passes over one line.
ListStatus read_real_list(TextFile& in, int count, float* values,
                          std::vector<std::string>* lines = nullptr);

// Lines a list of `count` fields takes, `per_line` to a line; at least 1.
int lines_for(int count, int per_line);

}  // namespace tabulex
