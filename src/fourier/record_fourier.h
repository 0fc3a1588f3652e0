#pragma once

#include "fourier/fas_file.h"
#include "model/record.h"
#include "support/run.h"

namespace tabulex::fourier {

// What the word `fourier` does after a conversion: the Fourier amplitude spectra of every
// acceleration channel of the record, written to `stem.fas.csv`, and said in one line on the
// screen and in the log. A record without such spectra gets one line saying why and no file; the
// run goes on. Returns the spectra (or their error).
FourierSpectra write_record_fourier(Run& run, const model::Record& record);

}  // namespace tabulex::fourier
