#pragma once

#include <array>
#include <string>
#include <string_view>

#include "formats/volume3_layout.h"
#include "spectra/spectrum_table.h"
#include "spectra/vol3_header_file.h"
#include "support/run.h"
#include "support/text_file.h"

namespace tabulex {

// Sections of a damping block, in the order they stand in the file whatever the order of the
// keywords on its damping line. The first four are kept; the tt sections are passed over.
enum V3Section { kSd, kSv, kSa, kPsv, kTtSd, kTtSv, kTtSa, kV3SectionCount };
inline constexpr int kV3KeptSections = kPsv + 1;

using PresenceFlags = std::array<bool, kV3SectionCount>;

// What one volume 3 conversion holds from start to end. Headers, counts, dampings and periods
// are those of the channel being read, and after the last channel those of the last one read.
struct Vol3Data {
  V3Headers headers;
  std::array<int, kV3Channels> staChn{};
  int nPrds = 0;   // never below 0
  int nDamps = 0;  // never below 0
  std::array<float, kV3MaxDamps> dampings{};
  std::array<float, kV3MaxPrds> periods{};
  std::array<SpectrumTable, kV3KeptSections> tables;  // by V3Section
  PresenceFlags present{};  // set once, from the first damping line of channel 1
  // The last Fourier lead-in line or damping line read, 80 columns.
  std::string buffer = std::string(kTextWidth, ' ');
  int nChns = 0;
};

// The sections a damping line names, from the line lower-cased.
PresenceFlags presence_flags(std::string_view line);

// Reads the damping blocks of channel `iChn` (from 1), or up to the damping line that holds
// "/&". Ends the run through err_check on a failed read.
void read_damping_blocks(Run& run, TextFile& in, Vol3Data& data, int iChn, int ktest);

}  // namespace tabulex
