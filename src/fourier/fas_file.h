#pragma once

#include <string>
#include <vector>

#include "fourier/amplitude_spectrum.h"
#include "model/record.h"
#include "support/text_output.h"

namespace tabulex::fourier {

using CsvText = OutputText;

// One channel's Fourier amplitude spectrum.
struct ChannelFourier {
  const model::Channel* channel = nullptr;  // of the record it was computed from
  AmplitudeSpectrum spectrum;
};

// The Fourier amplitude spectra of every channel of a record that holds acceleration at a
// constant interval, in file order, or why there are none (`error`, one line beginning with "*"
// that names the record and says why).
struct FourierSpectra {
  std::vector<ChannelFourier> channels;
  std::string error;
};

// The spectra of `record`'s acceleration channels; an error when no channel holds such
// acceleration, when one of them has a value that is no number or an interval that is not
// positive, when their intervals differ, or when the Nyquist frequency is not above
// kLowestFrequency.
FourierSpectra fourier_spectra(const model::Record& record);

// The spectra as `stem.fas.csv`: the heading `frequency,A_ch001,A_ch001_smoothed,...`, then a row
// per grid frequency (Hz) with each channel's amplitude and its Konno-Ohmachi smoothing (units of
// the acceleration times seconds). Numbers in 7 significant digits, whatever the locale. The
// spectra's error when there are none.
CsvText fas_csv(const model::Record& record, const FourierSpectra& spectra);

// fourier_spectra() written by fas_csv().
CsvText write_fas_csv(const model::Record& record);

}  // namespace tabulex::fourier
