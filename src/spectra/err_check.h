#pragma once

#include <string_view>

#include "support/run.h"

namespace tabulex {

// When `ioer` differs from `expected`: sends "<text> =<ioer>, should be =<expected>" (numbers in
// 5 columns; a message over 82 columns becomes "Error writing err msg in err_check") to mesag
// for screen and log, then, when `action` is "stop", ends the run with the stop message
// "Stopping.." and exit status 1. Does nothing when they are equal.
void err_check(Run& run, int ioer, int expected, std::string_view text, std::string_view action);

}  // namespace tabulex
