#pragma once

#include <string>
#include <string_view>

#include "model/read_result.h"

namespace tabulex {

// Files of one component and one quantity from a ground-motion database's processing: four
// header lines (title; event, station and component as free text; "ACCELERATION TIME SERIES IN
// UNITS OF G" or the like; the count of values and the interval), then the values read across
// the lines, five to a line in 15 columns.

// True when the first bytes of a file are of such a file: the title names PEER or PACIFIC
// ENGINEERING, the third line says "UNITS OF", one of the first six lines holds NPTS and DT.
bool looks_like_peer(std::string_view head);

// Reads the whole text of such a file into a record of one channel of volume 2 whose one
// section holds the quantity line 3 names, in the units it names (acceleration in g).
model::ReadResult read_peer(std::string_view text, const std::string& input);

}  // namespace tabulex
