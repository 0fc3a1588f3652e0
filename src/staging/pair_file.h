#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "staging/value_sink.h"
#include "support/run.h"

namespace tabulex {

// Film pairs: t(1), a(1), t(2), a(2), ... in fields of 7 columns, 10 fields (5 pairs) to a line,
// read in blocks of 100 pairs, each block starting on a new line.
inline constexpr int kPairsPerBlock = 100;

// Reads the `npts` time/value pairs of a film channel from the input on `lu` and writes them to
// the channel's pair file (the part of the input name through its first ".", then `Chn` in three
// digits). Leaves the input at the line after the last pair line.
// When `sink` is given, the times and values go to it as numbers, a block at a time.
void write_vol1_pairs(Run& run, int lu, std::string_view filnam, int npts, int Chn, int ktest,
                      ValueSink* sink = nullptr);

// Reads one pair field exactly as read_real_field does (the same float, the same fields refused);
// the plain decimal forms that fill a film record are read without its general machinery.
bool read_pair_value(std::string_view field, float& value);

// Reads a field in the layout film records are written in ("-12.345": 7 columns, the point in
// the fourth, three decimals) as a number of thousandths and its sign; false for any other field.
bool read_fixed_pair_thousandths(std::string_view field, uint32_t& thousandths, bool& negative);

// `value` as Fortran's f11.3 writes it: right-aligned in 11 with 3 decimals, or 11 "*".
std::string pair_field(float value);

}  // namespace tabulex
