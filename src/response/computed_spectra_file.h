#pragma once

#include <string_view>
#include <vector>

#include "model/record.h"
#include "support/data_kinds.h"
#include "support/run.h"

namespace tabulex {

// One channel's table of one spectrum kind, and the station channel number that heads it.
struct ChannelSpectrum {
  int staChn = 0;
  const model::Spectrum* table = nullptr;
};

// The decimals the period column shows: as many as tell the periods apart, at least 3.
int period_column_decimals(const std::vector<double>& periods);

// Writes the computed spectra of one kind in the layout of the volume 3 conversion's spectra
// files: named after `filnam` up to and including its first "." followed by the kind's text, a
// heading line, then one row per period with the period and, damping by damping and within
// each damping channel by channel, the values in at least 5 significant digits. The periods and
// dampings are those of the first table; every table has them. The period column shows as many
// decimals as tell the periods apart, at least 3; a damping heading shows its percent with 2
// whole digits and, when it is not whole, the decimals it has ("02.5"). Every column is as wide
// as its widest heading and at least 11 characters (12 when a station channel number above 99
// makes every channel part of the headings 3 digits), so headings stay above their values. Logs
// and shows one line for the file. A file that cannot be opened or written ends the run with a
// message naming it. A record whose outputs have a `stem` of their own (a name with dots of its
// own) names the file `stem` + "." + the kind's text instead.
void write_computed_spectra_file(Run& run, SpectrumKind kind,
                                 const std::vector<ChannelSpectrum>& channels,
                                 std::string_view filnam, std::string_view stem = {});

}  // namespace tabulex
