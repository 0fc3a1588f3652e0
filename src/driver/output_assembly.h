#pragma once

#include <string>

#include "driver/scan_bookkeeping.h"
#include "support/run.h"

namespace tabulex {

// Writes the column files of the staged kinds, logs where the headers went and removes the
// temporary files. A record without any channel is refused.
void assemble_output(Run& run, const std::string& filnam, const ScanResult& scan, int ktest);

}  // namespace tabulex
