#pragma once

#include <string_view>

#include "support/run.h"

namespace tabulex {

// Codes of nerrmsg.
inline constexpr int kErrOrdinary = 1;
inline constexpr int kErrFatal = 2;

// Prints, counts and limits error reports; code 2 ends the run after "*Terminating*".
int nerrmsg(Run& run, std::string_view text, int mode);

// Reports `text` through nerrmsg as fatal, which ends the run.
[[noreturn]] void nerrmsg_fatal(Run& run, std::string_view text);

}  // namespace tabulex
