/*
 * Computes the pair's spectra, formats them and passes the text on for writing. There is no branch
 * for a missing pair: its error travels inside the CsvText, and the success line is built
 * regardless, then with zero channels and rows.
 */
#include "rotd/record_rotd.h"

#include <string>

#include "support/text_output.h"

namespace tabulex::rotd {

PairSpectra write_record_rotd(Run& run, const model::Record& record, const SpectrumGrid& grid,
                              const std::optional<std::array<int, 2>>& named) {
  PairSpectra spectra = pair_spectra(record, grid, named);
  const CsvText out = rotd_csv(record, spectra);
  write_output_text(run, "RotD file", out,
                    " File " + out.name + " written: RotD spectra of channels " +
                        std::to_string(spectra.first) + " and " + std::to_string(spectra.second) +
                        ", " + std::to_string(spectra.rows.size()) + " rows.");
  return spectra;
}

}  // namespace tabulex::rotd
