#pragma once

#include <string>
#include <string_view>

#include "model/read_result.h"

namespace tabulex {

// Files of one or more records of a strong-motion data format shared by many networks: each
// record one channel's text header (its first line "Uncorrected acceleration  (Format v01.20
// with 13 text lines)"), integer and real headers whose descriptor lines give their count and
// Fortran format, comment lines, one or more data blocks and an end-of-data line.

// True when the first bytes of a file are of such a file: line 1 holds "(Format v" and the
// count of text lines before "text lines)", and the line after them, when the head reaches it,
// says "Integer-header values follow". (The program's own files begin with the same words but
// have no such tag.)
bool looks_like_cosmos(std::string_view head);

// Reads every record of the whole text of such a file. Records of volume 0, 1 or 2 (raw counts,
// uncorrected, corrected); a record of a channel's velocity or displacement joins the channel
// of the same station, station channel and direction read before it as another section.
model::ReadResult read_cosmos(std::string_view text, const std::string& input);

}  // namespace tabulex
