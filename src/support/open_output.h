#pragma once

#include <string_view>

#include "support/run.h"
#include "support/text_file.h"

namespace tabulex {

// Opens the output `name` on unit `lu`, replacing a file of that name (never the run's input:
// opnfil ends the run instead). The open file, or null when it could not be opened, after
// opnfil's own message; the caller says what the failure means for the run.
TextFile* open_output(Run& run, int lu, std::string_view name);

// Removes the output `name`, closed after a write that failed (a full disk), so that no loader
// takes the part written for the whole. A name that is no regular file (a link, a device) stays.
void remove_unfinished_output(const Run& run, std::string_view name);

// Says `what` followed by the output's name on the screen and in the log, and ends the run:
// an output that could not be opened or written in full.
[[noreturn]] void stop_on_output_fault(Run& run, std::string_view what, std::string_view name);

}  // namespace tabulex
