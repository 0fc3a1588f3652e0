#pragma once

#include <array>
#include <span>
#include <string_view>

namespace tabulex {

// A channel of a volume 0, 1 or 2 record file, in the order of its lines:
//   text header (nTxt lines of 80 columns; line 1 names the volume),
//   integer header (100 fields of 5 columns, 16 to a line, so 7 lines),
//   real header (nRhdr fields of 10 columns, 8 to a line, so nRhdrLines lines),
//   one data section per entry of `sections` (a format line, then its data lines),
//   the end-of-channel line ("/&" in columns 1-2).
// Volume 1 film records have no format line: their data lines of pairs follow the real header.

// Integer header: 100 fields of 5 columns, 16 to a line, so 7 lines.
inline constexpr int kIhdrWords = 100;
inline constexpr int kIhdrLines = 7;
// Real header: at most 100 fields of 10 columns, 8 to a line.
inline constexpr int kRhdrMaxWords = 100;

// Integer header words with a use, numbered from 1.
inline constexpr int kWordChn = 3;        // station channel number
inline constexpr int kWordFilm = 8;       // 1 marks a digitized film record
inline constexpr int kWordNpts = 28;      // values of volume 0; of volume 1 when word 33 is 0
inline constexpr int kWordExcerptN = 29;  // leading characters shown of the first excerpt line
inline constexpr int kWordExcerptM = 30;  // 4 less than those shown of the second excerpt line
inline constexpr int kWordNptsV1 = 33;    // values of volume 1, when not 0
inline constexpr int kWordNptsAcc = 53;   // values of the volume 2 acceleration
inline constexpr int kWordNptsVel = 64;   // values of the volume 2 velocity
inline constexpr int kWordNptsDis = 66;   // values of the volume 2 displacement
// Value of word 8 that marks a digitized film record.
inline constexpr int kFilmRecord = 1;

// Real header words with a use, numbered from 1.
inline constexpr int kRwordDtMillis = 13;  // volumes 0, 1: sampling interval in thousandths of s
inline constexpr int kRwordDtAcc = 61;     // volume 2: acceleration sampling interval in s
inline constexpr int kRwordDtVel = 74;     // volume 2: velocity sampling interval in s
inline constexpr int kRwordDtDis = 75;     // volume 2: displacement sampling interval in s

// Format line taken instead of the one in the file for each section of a volume 2 film record:
// 8 values of 10 columns to a line.
inline constexpr std::string_view kFilmFormatLine = " (8f10.3)";

// One data section of a digital record: the format line, then `npts` values in fields side by
// side, as many to a line as the format line says.
struct DataSection {
  std::string_view avd;  // kind of data: "V0", "A1", "A", "V", "D"
  int nptsWord;          // integer header word holding the number of values
  int nptsFallbackWord;  // word used instead when nptsWord holds 0; 0 for none
  int dtWord;            // real header word holding the sampling interval
  float dtDivisor;       // the word divided by this gives the interval in seconds
};

// The layout of a channel of one volume.
struct VolumeLayout {
  int nVol;
  int nTxt;        // text header lines of 80 columns
  int nRhdr;       // real header fields of 10 columns, 8 to a line
  int nRhdrLines;  // lines of the real header: nRhdr / 8 + 1
  // Text header lines (from 1) shown in the log; N is integer word 29, M word 30.
  int siteLine;         // first channel: its first N characters
  int excerptLine;      // first channel: its first M + 4 characters, followed by...
  int excerptTailLine;  // ...the first 17 characters of this line
  int channelLine;      // every channel: shown whole
  int nSections;
  std::array<DataSection, 3> sections;  // the first nSections, in file order
};

// Volume 0, raw data: 14 text lines, 50 real fields in 7 lines, one section "V0".
inline constexpr VolumeLayout kVolume0{
    .nVol = 0,
    .nTxt = 14,
    .nRhdr = 50,
    .nRhdrLines = 7,
    .siteLine = 3,
    .excerptLine = 7,
    .excerptTailLine = 5,
    .channelLine = 8,
    .nSections = 1,
    .sections = {{{"V0", kWordNpts, 0, kRwordDtMillis, 1000.0f}}},
};

// Volume 1, uncorrected acceleration: 13 text lines, 50 real fields in 7 lines, one section
// "A1" (digital records; the pairs of film records have no format line).
inline constexpr VolumeLayout kVolume1{
    .nVol = 1,
    .nTxt = 13,
    .nRhdr = 50,
    .nRhdrLines = 7,
    .siteLine = 2,
    .excerptLine = 6,
    .excerptTailLine = 6,
    .channelLine = 7,
    .nSections = 1,
    .sections = {{{"A1", kWordNptsV1, kWordNpts, kRwordDtMillis, 1000.0f}}},
};

// Volume 2, corrected acceleration, velocity and displacement: 25 text lines, 100 real fields
// in 13 lines, sections "A", "V", "D".
inline constexpr VolumeLayout kVolume2{
    .nVol = 2,
    .nTxt = 25,
    .nRhdr = 100,
    .nRhdrLines = 13,
    .siteLine = 3,
    .excerptLine = 7,
    .excerptTailLine = 7,
    .channelLine = 8,
    .nSections = 3,
    .sections = {{{"A", kWordNptsAcc, 0, kRwordDtAcc, 1.0f},
                  {"V", kWordNptsVel, 0, kRwordDtVel, 1.0f},
                  {"D", kWordNptsDis, 0, kRwordDtDis, 1.0f}}},
};

// Volume of a channel whose first line matches none of the known beginnings.
inline constexpr int kUnknownVolume = -1;
// Volume of a response spectra file, which the spectra conversion reads whole.
inline constexpr int kSpectraVolume = 3;

// The volume named by a channel's first line: a lower-cased copy begins, from column 1, with
// "raw" (0), "uncorrected" (1), "corrected" (2) or "response" (3), tested in that order;
// kUnknownVolume otherwise.
int volume_of(std::string_view firstLine);

// The layout of volume 0, 1 or 2; null for any other volume (volume 3 has a layout of its own).
const VolumeLayout* layout_of(int nVol);

// Number of values of `section` by the channel's integer header (words counted from 1).
int section_npts(const DataSection& section, const std::array<int, kIhdrWords>& Ihdr);

// Sampling interval in seconds of `section` by the channel's real header (words counted from 1;
// `Rhdr` holds at least the layout's nRhdr words).
float section_dt(const DataSection& section, std::span<const float> Rhdr);

}  // namespace tabulex
