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

// The heading of the period column, and a period as it stands in its row.
inline constexpr std::string_view kSpectraPeriodHeading = "    Prd";
std::string spectra_period_field(float period);

// Characters 1-9 of the column headings of one damping: "  Sa05%Ch", " Psv05%Ch" for PSV; the
// station channel number follows.
std::string spectra_column_lead(std::string_view name, float damping);

// The damping in percent as it heads a column: the whole part of damping * 100 + 0.4 in single
// precision, 2 digits with a leading zero, "**" outside 0 to 99.
std::string damping_percent(float damping);

}  // namespace tabulex
