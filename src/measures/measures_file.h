#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/record.h"
#include "support/run.h"

namespace tabulex {

// What the word `measures` does after a conversion: writes the measures table of `record` to
// the file named after `filnam` up to and including its first "." followed by "measures.csv":
// CSV by RFC 4180 (CR LF line ends, a field quoted when it holds a comma, a quote or a line
// end, its quotes doubled), a header row of kMeasureColumns, then one row per channel. A channel
// whose values cannot be worked on gets one line saying so and a row of what is known. Logs and
// shows one line for the file; a file that cannot be opened or written ends the run with a
// message naming it. Returns the rows written, a row per channel (no header row).
std::vector<std::vector<std::string>> write_record_measures(Run& run, const model::Record& record,
                                                            std::string_view filnam);

}  // namespace tabulex
