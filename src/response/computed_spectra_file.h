#pragma once

#include <string_view>
#include <vector>

#include "model/record.h"
#include "support/run.h"

namespace tabulex {

// One channel's table of one spectrum kind, and the station channel number that heads it.
struct ChannelSpectrum {
  int staChn = 0;
  const model::Spectrum* table = nullptr;
};

// Writes the computed spectra of one kind ("Sa", "Sv", "Sd" or "PSV") in the layout of the volume
// 3 conversion's spectra files: named after `filnam` up to and including its first "." followed
// by the kind, a heading line, then one row per period with the period and, damping by damping
// and within each damping channel by channel, the values in at least 5 significant digits. The
// periods and dampings are those of the first table; every table has them. A station channel
// number above 99 makes every channel part of the headings 3 digits and every column 12
// characters wide instead of 11, so headings stay above their values. Logs and shows one line
// for the file. A file that cannot be opened or written ends the run with a message naming it.
void write_computed_spectra_file(Run& run, std::string_view kind,
                                 const std::vector<ChannelSpectrum>& channels,
                                 std::string_view filnam);

}  // namespace tabulex
