#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/record.h"
#include "response/spectrum_grid.h"
#include "rotd/rotd_spectra.h"
#include "support/text_output.h"

namespace tabulex::rotd {

using CsvText = OutputText;

// The RotD spectra of a record's horizontal pair, or why it has none (`error`, one line beginning
// with "*" that names the record and says why).
struct PairSpectra {
  int first = 0, second = 0;  // the pair's station channel numbers, in rotation order
  std::vector<RotdRow> rows;  // rotd_spectra()'s rows
  std::string error;
};

// The RotD spectra of the horizontal pair of `record` (find_pair() with `named`) on `grid`, from
// the common samples of the two channels' acceleration.
PairSpectra pair_spectra(const model::Record& record, const SpectrumGrid& grid,
                         const std::optional<std::array<int, 2>>& named = std::nullopt);

// The spectra as `stem.rotd.csv`: the heading
// `period,damping,rotd50_psa,rotd100_psa,rotd100_angle,gm_psa,rotd50_sd,rotd100_sd`, then one row
// per damping and period (rotd_spectra()'s order): the period in seconds and the damping as a
// fraction as the grid holds them, PSA in the units of the acceleration, SD in its unit of length,
// the angle in whole degrees. Numbers in 7 significant digits, whatever the locale. The spectra's
// error when there are none.
CsvText rotd_csv(const model::Record& record, const PairSpectra& spectra);

// pair_spectra() written by rotd_csv().
CsvText write_rotd_csv(const model::Record& record, const SpectrumGrid& grid,
                       const std::optional<std::array<int, 2>>& named = std::nullopt);

}  // namespace tabulex::rotd
