#pragma once

#include <string>

#include "model/record.h"

namespace tabulex::fourier {

// A file's name and text, or why there is none (one line beginning with "*"); `error` is empty
// exactly when there is a text.
struct CsvText {
  std::string name;
  std::string text;
  std::string error;
};

// The Fourier amplitude spectra of every channel of `record` that holds acceleration at a constant
// interval, as `stem.fas.csv`: the heading `frequency,A_ch001,A_ch001_smoothed,...`, then a row
// per grid frequency (Hz) with each channel's amplitude and its Konno-Ohmachi smoothing (units of
// the acceleration times seconds). Numbers in 7 significant digits, whatever the locale. An error
// when no channel holds such acceleration, when one of them has a value that is no number or an
// interval that is not positive, or when their intervals differ.
CsvText write_fas_csv(const model::Record& record);

}  // namespace tabulex::fourier
