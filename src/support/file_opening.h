#pragma once

#include <string>
#include <string_view>

#include "support/run.h"

namespace tabulex {

// Highest unit number nextlu hands out (14 upwards), room for a 50-channel column assembly.
inline constexpr int kFirstUnit = 14;
inline constexpr int kLastUnit = 99;

// Result codes of opnfil.
inline constexpr int kOpenOk = 0;
inline constexpr int kOpenCreatedForAppend = 1;
inline constexpr int kOpenNotFound = 2;
inline constexpr int kOpenNotReplaced = 3;
inline constexpr int kOpenAlreadyOpen = 4;
inline constexpr int kOpenUnitInUse = 6;
inline constexpr int kOpenFailed = 8;

// Control codes in use.
inline constexpr int kKontrlAskFatal = 21;
inline constexpr int kKontrlReplace = 42;
inline constexpr int kKontrlInput = 2;

// The next unit number never handed out before in this run; ends the run when none is left.
int nextlu(Run& run);

// Opens `filnam` on unit `lu` in `mode` ("input", "output", "append", "in/out") under the control
// code `kontrl` = 10*t + u, and sets `opnErr` to the result code.
void opnfil(Run& run, int lu, std::string_view filnam, std::string_view mode, int kontrl,
            int& opnErr);

// Asks the question on the console; false for an answer beginning with n or N, or when the
// console input has ended; true otherwise.
bool yes_no(Run& run, std::string_view text);

// In place, up to the last non-blank character, letters A-Z (a-z) only.
void lower_case(std::string& text);
void upper_case(std::string& text);

}  // namespace tabulex
