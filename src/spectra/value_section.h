#pragma once

#include "spectra/spectrum_table.h"
#include "support/text_file.h"

namespace tabulex {

// Reads one value section, 100 fields of 10 columns in 13 lines, into the entries of channel
// `chn` and damping `dmp` (from 0). Returns the read status (0, or that of the first line that
// failed; the entries of that line and those after it are left as they were).
int read_value_section(TextFile& in, SpectrumTable& table, int chn, int dmp);

// Passes over `count` lines. Returns 0, or the status of the first read that failed.
int skip_lines(TextFile& in, int count);

}  // namespace tabulex
