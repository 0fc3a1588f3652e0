#pragma once

#include <string>
#include <string_view>

#include "model/read_result.h"

namespace tabulex {

// Files of one component of one station from two Japanese strong-motion networks, one layout
// for both: 17 header lines (a label in columns 1-18, its value from column 19), then the
// recorder's counts, 8 to a line. Times are Japan time (UTC+9); the record time includes the
// recorder's 15 s delay.

// True when the first bytes of a file are of such a file: it begins with "Origin Time", and
// lines 6, 14 and 17, where the head reaches them, begin with "Station Code", "Scale Factor" and
// "Memo".
bool looks_like_knet(std::string_view head);

// Reads the whole text of such a file into a record of one channel of volume 1 ("knet" for
// directions N-S, E-W and U-D; "kiknet" for the directions 1 to 6 of a borehole and a surface
// sensor): acceleration in gal, each count times the scale factor less the mean of the record.
model::ReadResult read_knet(std::string_view text, const std::string& input);

}  // namespace tabulex
