#pragma once

#include <array>
#include <optional>
#include <string>

#include "model/record.h"
#include "response/spectrum_grid.h"

namespace tabulex::rotd {

// A file's name and text, or why there is none (one line beginning with "*"); `error` is empty
// exactly when there is a text.
struct CsvText {
  std::string name;
  std::string text;
  std::string error;
};

// The RotD spectra of the horizontal pair of `record` (find_pair() with `named`) on `grid`, as
// `stem.rotd.csv`: the heading
// `period,damping,rotd50_psa,rotd100_psa,rotd100_angle,gm_psa,rotd50_sd,rotd100_sd`, then one row
// per damping and period (rotd_spectra()'s order): the period in seconds and the damping as a
// fraction as the grid holds them, PSA in the units of the acceleration, SD in its unit of length,
// the angle in whole degrees. Numbers in 7 significant digits, whatever the locale. When the
// record has no pair, the error names the record and says why.
CsvText write_rotd_csv(const model::Record& record, const SpectrumGrid& grid,
                       const std::optional<std::array<int, 2>>& named = std::nullopt);

}  // namespace tabulex::rotd
