#pragma once

#include <string_view>

#include "support/run.h"

namespace tabulex {

// Result codes of opnfil (opnErr). Already open and unit in use add up: 4 + 6 = 10.
inline constexpr int kOpenOk = 0;
inline constexpr int kOpenCreatedForAppend = 1;  // "append" to a file that did not exist
inline constexpr int kOpenNotFound = 2;          // "input" file missing
inline constexpr int kOpenNotReplaced = 3;       // "output" file exists and stays as it was
inline constexpr int kOpenAlreadyOpen = 4;       // the file is open on another unit
inline constexpr int kOpenUnitInUse = 6;         // the unit holds another file
inline constexpr int kOpenFailed = 8;            // the system refused the open

// Control code kontrl = 10*t + u. The tens digit t says what to do with an existing "output"
// file: 0 or 1 keep it (result kOpenNotReplaced), 2 ask on the console, 4 replace it. The units
// digit u says what a failure does: 1 ends the run; 2 returns the result code, and a declined
// replace returns it without a message; any other digit returns it with one.
inline constexpr int kKontrlTens = 10;
inline constexpr int kKontrlKeepOutput = 1;      // t: an existing output is kept (also 0)
inline constexpr int kKontrlAskOutput = 2;       // t: the console is asked
inline constexpr int kKontrlReplaceOutput = 4;   // t: an existing output is replaced
inline constexpr int kKontrlFailureEnds = 1;     // u: a failure ends the run
inline constexpr int kKontrlFailureReturns = 2;  // u: a failure is returned

// Control codes in use.
// Ask before replacing; a "no" or a failure ends the run (the log without "overwrite").
inline constexpr int kKontrlAskFatal = kKontrlAskOutput * kKontrlTens + kKontrlFailureEnds;
// Replace without asking; a failure is returned.
inline constexpr int kKontrlReplace = kKontrlReplaceOutput * kKontrlTens + kKontrlFailureReturns;
// Read; a failure is returned (t does not matter for "input").
inline constexpr int kKontrlInput = kKontrlFailureReturns;

// Opens `filnam` on unit `lu` in `mode` ("input", "output", "append", "in/out", any case) under
// the control code `kontrl`, and sets `opnErr` to the result code. Never opens an output on the
// run's input file: that ends the run. The name "Set ktest" sets the trace level to `kontrl`.
void opnfil(Run& run, int lu, std::string_view filnam, std::string_view mode, int kontrl,
            int& opnErr);

}  // namespace tabulex
