/*
 * Computes a record's spectra, passes their CSV text and a success line on for output, and returns
 * the spectra so the caller need not compute them again.
 */
#include "fourier/record_fourier.h"

#include <string>

#include "support/text_output.h"

namespace tabulex::fourier {

FourierSpectra write_record_fourier(Run& run, const model::Record& record) {
  FourierSpectra spectra = fourier_spectra(record);
  const CsvText out = fas_csv(record, spectra);
  // The success line is built even after an error, when there is no first channel to ask.
  const size_t frequencies =
      spectra.channels.empty() ? 0 : spectra.channels.front().spectrum.frequencies.size();
  write_output_text(run, "Fourier file", out,
                    " File " + out.name + " written: Fourier spectra of " +
                        std::to_string(spectra.channels.size()) + " channels, " +
                        std::to_string(frequencies) + " frequencies.");
  return spectra;
}

}  // namespace tabulex::fourier
