/*
 * Joins pair selection, the RotD computation and the CSV text. A failure to find a pair is carried
 * as a text, from HorizontalPair through PairSpectra into CsvText, and each step checks it before
 * using the data.
 */
#include "rotd/rotd_file.h"

#include "formats/csv.h"
#include "response/acceleration.h"
#include "rotd/horizontal_pair.h"
#include "support/number_text.h"

namespace tabulex::rotd {

PairSpectra pair_spectra(const model::Record& record, const SpectrumGrid& grid,
                         const std::optional<std::array<int, 2>>& named) {
  PairSpectra out;
  const HorizontalPair pair = find_pair(record, named);
  if (!pair.error.empty()) {
    out.error = "*No RotD spectra of " + record.input + ": " + pair.error;
    return out;
  }
  // The pair's pointers are null on an error, so this must follow the return above. find_pair()
  // accepts only channels that have this section.
  const model::Section& a1 = *acceleration_section(*pair.first);
  const model::Section& a2 = *acceleration_section(*pair.second);
  out.first = pair.first->staChn;
  out.second = pair.second->staChn;
  // One interval serves both channels because find_pair() refuses a pair whose intervals differ.
  out.rows = rotd_spectra(a1.values, a2.values, a1.dt, grid.periods, grid.dampings);
  return out;
}

CsvText rotd_csv(const model::Record& record, const PairSpectra& spectra) {
  CsvText out;
  out.name = record.stem + ".rotd.csv";
  if (!spectra.error.empty()) {
    out.error = spectra.error;
    return out;
  }
  out.text = csv_record({"period", "damping", "rotd50_psa", "rotd100_psa", "rotd100_angle",
                         "gm_psa", "rotd50_sd", "rotd100_sd"});
  for (const RotdRow& r : spectra.rows) {
    std::vector<std::string> fields;
    // The order of these values must match the heading above, as nothing else ties a number to its
    // column.
    for (double v : {r.period, r.damping, r.rotd50_psa, r.rotd100_psa, r.rotd100_angle, r.gm_psa,
                     r.rotd50_sd, r.rotd100_sd}) {
      fields.push_back(general_text(v));
    }
    out.text += csv_record(fields);
  }
  return out;
}

CsvText write_rotd_csv(const model::Record& record, const SpectrumGrid& grid,
                       const std::optional<std::array<int, 2>>& named) {
  return rotd_csv(record, pair_spectra(record, grid, named));
}

}  // namespace tabulex::rotd
