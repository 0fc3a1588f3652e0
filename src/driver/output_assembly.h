#pragma once

#include <string>

#include "driver/scan_bookkeeping.h"
#include "support/run.h"

namespace tabulex {

// Writes the column files of the staged kinds from the input on `lu` and logs where the headers
// went. A record without any channel is refused.
void assemble_output(Run& run, int lu, const std::string& filnam, const ScanResult& scan,
                     int ktest);

}  // namespace tabulex
