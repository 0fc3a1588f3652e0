#pragma once

#include <string_view>

#include "spectra/vol3_data.h"
#include "support/run.h"
#include "support/text_file.h"

namespace tabulex {

// The sections a damping line names, from the line lower-cased.
PresenceFlags presence_flags(std::string_view line);

// Reads the damping blocks of channel `iChn` (from 1), or up to the damping line that holds
// "/&". Ends the run through err_check on a failed read.
void read_damping_blocks(Run& run, TextFile& in, Vol3Data& data, int iChn, int ktest);

}  // namespace tabulex
