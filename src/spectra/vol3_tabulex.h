#pragma once

#include <string_view>

#include "support/run.h"

namespace tabulex {

// Converts the volume 3 file `filnam` (three channel blocks): writes each channel's header file
// "ChnNNNv3.Hdr" as soon as the channel is read, then, after all three, the spectra files of
// the spectra present, in the order Sa, Sv, Sd, PSV. Returns when the conversion is complete;
// every failure ends the run with exit status 1. `ktest` 1, 2 and 3 add console traces.
void vol3_tabulex(Run& run, std::string_view filnam, int ktest);

}  // namespace tabulex
