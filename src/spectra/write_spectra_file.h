#pragma once

#include <span>
#include <string>
#include <string_view>

#include "spectra/spectrum_table.h"
#include "support/run.h"

namespace tabulex {

// Writes one spectra file, named after `filnam` up to and including its first "." followed by
// `name` ("Sa", "Sv", "Sd" or "PSV"): a heading line, then one row per period with the period
// and, damping by damping and within each damping channel by channel, the value texts of
// `values`. Counts below 0 count as 0. A file that cannot be opened or written ends the run
// with a message naming it, exit status 1.
void write_spectra_file(Run& run, std::string_view name, const SpectrumTable& values, int nChns,
                        int nDamps, std::span<const float> dampings, int nPrds,
                        std::span<const float> periods, std::span<const int> staChn,
                        std::string_view filnam, int ktest);

}  // namespace tabulex
