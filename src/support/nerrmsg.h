#pragma once

#include <string_view>

#include "support/run.h"

namespace tabulex {

// Modes of nerrmsg.
// Negative: initialise from a text "prefix/Print till N/Abort at M" (or ".../Abort Never"):
// print the first N errors, end the run at the Mth; the prefix tags every printed error.
// Counts restart from 0; a bad text falls back to 50 and 100. Returns 0.
inline constexpr int kErrInitialise = -1;
inline constexpr int kErrInitialiseTraced = -2;  // the same, and the limits shown on the console
// Returns a count without reporting: of the errors with a "*" (text "*"), with a "#" (text "#")
// among their first three characters, or of all errors (any other text).
inline constexpr int kErrCount = 0;
// Prints (up to the print limit) and counts the error; returns the count.
inline constexpr int kErrOrdinary = 1;
// Prints the error whatever the limit, then ends the run after "*Terminating*".
inline constexpr int kErrFatal = 2;
// Counts the error without printing it; returns the count.
inline constexpr int kErrCountOnly = 4;

// Prints, counts and limits error reports by `mode`; any count reaching the abort limit ends
// the run after "*nerrmsg: Max number errs exceeded; Terminate".
int nerrmsg(Run& run, std::string_view text, int mode);

// Reports `text` through nerrmsg as fatal, which ends the run; `detail`, when given, follows it
// on a line of its own that is not counted as an error.
[[noreturn]] void nerrmsg_fatal(Run& run, std::string_view text, std::string_view detail = {});

}  // namespace tabulex
