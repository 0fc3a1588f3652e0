#pragma once

#include <string>

#include "support/run.h"

namespace tabulex {

// Walks the open input file on `lu` channel by channel and assembles the output at its end.
void channel_scan(Run& run, int lu, const std::string& filnam, int ktest);

}  // namespace tabulex
