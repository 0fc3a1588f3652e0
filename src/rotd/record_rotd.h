#pragma once

#include <array>
#include <optional>

#include "model/record.h"
#include "response/spectrum_grid.h"
#include "rotd/rotd_file.h"
#include "support/run.h"

namespace tabulex::rotd {

// What the word `rotd` (or `rotd=A,B`, which gives `named`) does after a conversion: the RotD
// spectra of the record's horizontal pair on `grid`, written to `stem.rotd.csv`, and said in one
// line on the screen and in the log. A record without a pair gets one line saying why and no
// file; the run goes on. Returns the spectra (or their error).
PairSpectra write_record_rotd(Run& run, const model::Record& record, const SpectrumGrid& grid,
                              const std::optional<std::array<int, 2>>& named);

}  // namespace tabulex::rotd
