#pragma once

#include <string_view>

#include "support/run.h"

namespace tabulex {

// True when `name` matches `pattern`, where "?" stands for exactly one character and letters
// are compared without regard to case.
bool matches_pattern(std::string_view name, std::string_view pattern);

// Removes every file of the run's directory whose name matches `pattern`, except the run's
// input file and the column and pair files it has written. A failed removal is passed over: it
// never stops the run.
void remove_matching(Run& run, std::string_view pattern);

}  // namespace tabulex
