#pragma once

#include <string_view>

#include "support/run.h"

namespace tabulex {

// Asks the question on the console; false for an answer beginning with n or N, or when the
// console input has ended; true otherwise.
bool yes_no(Run& run, std::string_view text);

}  // namespace tabulex
