#pragma once

#include <string_view>

#include "formats/fields.h"

namespace tabulex {

// Volume 3 (response spectra) file: three channel blocks, one after another. Each block holds
// its text header, integer header, real header, dampings, periods, a Fourier lead-in with an
// optional Fourier spectra section, one damping block per damping and the end-of-channel line.

// A volume 3 file holds exactly this many channel blocks.
inline constexpr int kV3Channels = 3;

// Text header: 30 lines of 80 columns.
inline constexpr int kV3TextLines = 30;
// Integer header: 100 fields of 5 columns, 16 to a line, so 7 lines.
inline constexpr int kV3IntWords = 100;
inline constexpr int kV3IntLines = (kV3IntWords + kIntsPerLine - 1) / kIntsPerLine;
// Real header: 100 fields of 10 columns, 8 to a line, so 13 lines.
inline constexpr int kV3RealWords = 100;
inline constexpr int kV3RealLines = (kV3RealWords + kRealsPerLine - 1) / kRealsPerLine;

// Integer header words with a use, numbered from 1.
inline constexpr int kV3WordStaChn = 3;       // station channel number
inline constexpr int kV3WordLine4Shown = 29;  // leading characters of text line 4 shown
inline constexpr int kV3WordLine8Shown = 30;  // 4 less than the characters of text line 8 shown
inline constexpr int kV3WordPrds = 68;        // number of periods
inline constexpr int kV3WordDamps = 69;       // number of dampings

// Text header lines with a use, numbered from 1 (channel 1 shows 4, 6 and 8; every channel 9).
inline constexpr int kV3LineShownByWord29 = 4;
inline constexpr int kV3LineShownAfter8 = 6;
inline constexpr int kV3LineShownByWord30 = 8;
inline constexpr int kV3LineEveryChannel = 9;
// Characters of text header line 6 shown after those of line 8.
inline constexpr int kV3Line6Shown = 17;

// Dampings and periods: real fields, 8 to a line; the tables hold at most these many.
inline constexpr int kV3MaxDamps = 5;
inline constexpr int kV3MaxPrds = 100;

// Fourier lead-in: at most 5 lines, the last of which may name "fourier"; the Fourier spectra
// that then follow take 13 lines and are passed over.
inline constexpr int kV3FourierLeadIn = 5;
inline constexpr int kV3FourierLines = 13;

// Value section (Sd, Sv, Sa, Psv and the passed-over ttSd, ttSv, ttSa): always 100 value fields
// of 10 columns taken as text, 8 to a line, so 13 lines whatever the number of periods.
inline constexpr int kV3SectionValues = 100;
inline constexpr int kV3ValueWidth = kRealWidth;
inline constexpr int kV3SectionLines = (kV3SectionValues + kRealsPerLine - 1) / kRealsPerLine;

}  // namespace tabulex
