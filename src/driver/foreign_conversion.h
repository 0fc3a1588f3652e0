#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "driver/scan_bookkeeping.h"
#include "model/read_result.h"
#include "staging/value_sink.h"
#include "support/run.h"

namespace tabulex {

// A reader of a whole file's text into the record model.
using ModelReader = model::ReadResult (*)(std::string_view text, const std::string& input);

// Acceleration in units of gravity, in cm/s2.
inline constexpr double kCmPerG = 980.665;

// The stem of the outputs of a file of another program's format: its name less `.gz` and then
// less its last extension, letters A-Z lower-cased ("RSN6_IMPVALL.I_I-ELC180.AT2" gives
// "rsn6_impvall.i_i-elc180"), since such names keep dots of their own; leading dots dropped.
std::string foreign_stem(std::string_view filnam);

// Converts the file open on `lu` with `read`: a header file per channel, a column file per kind
// of section, the bad values reported as the program's own, and the record handed to `sink` (in
// cm where the file is in g). A file that breaks its layout ends the run with the reader's one
// message before anything is written. The result says that the outputs are all written.
ScanResult convert_foreign(Run& run, int lu, const std::string& filnam, ValueSink* sink,
                           ModelReader read);

// Converts as convert_foreign the record whose components are the file open on `lu` and the
// files `others` (each read as named, by the same reader): one record of their channels joined
// (see merge_components), named by the first file. Every file is read before anything is
// written; files of different sampling intervals end the run with one line naming both.
ScanResult convert_components(Run& run, int lu, const std::string& filnam,
                              const std::vector<std::string>& others, ValueSink* sink,
                              ModelReader read);

}  // namespace tabulex
