#pragma once

#include <cstddef>
#include <string_view>

#include "support/run.h"

namespace tabulex {

// The first this many bad values of a run are shown each on a line of its own.
inline constexpr int kBadValuesShown = 10;

// Reports a data field of the input that is no number (see read_value_field): the field `text`
// on line `lineNo` of the input, in section `avd` of channel `Chn`. The run goes on; it ends
// with exit status 1 (Run::badValues). The count does not take part in nerrmsg's limits.
void report_bad_value(Run& run, int Chn, std::string_view avd, size_t lineNo,
                      std::string_view text);

// Shows how many bad values were not shown, once, when there were any.
void report_bad_value_total(Run& run);

}  // namespace tabulex
