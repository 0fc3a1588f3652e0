#pragma once

#include <string_view>

#include "model/record.h"
#include "response/spectrum_grid.h"
#include "support/run.h"

namespace tabulex {

// What the word `spectra` does after a conversion: the response spectra of every channel that
// holds acceleration at a constant interval, on `grid`, each from all of its own values, added
// to the channel's `spectra` and written to one file per kind (Sa, Sv, Sd, PSV and PSA) named
// after `filnam`. A record or channel it does not apply to (volume 0 and 3, film channels,
// values that are no numbers) gets one line saying so, on the screen and in the log.
void add_record_spectra(Run& run, model::Record& record, std::string_view filnam,
                        const SpectrumGrid& grid = default_spectrum_grid());

}  // namespace tabulex
