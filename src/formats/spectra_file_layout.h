#pragma once

#include <string>
#include <string_view>

namespace tabulex {

// A spectra file: a heading line, then one row per period. The period column is 7 columns with
// 3 decimals; each value column is a blank and the 10-column value, headed by a 9-character
// lead and the station channel number.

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
