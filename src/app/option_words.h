#pragma once

#include <string>
#include <vector>

namespace tabulex {

// The option words of the capabilities above the conversion (support/command_words.h), in any
// letter case anywhere after the file name: `spectra` (response spectra files), `measures` (the
// measures table), `plot` (the record's page), `rotd` or `rotd=A,B` (the RotD spectra of the
// horizontal pair) and `fourier` (the Fourier amplitude spectra).
struct OptionWords {
  bool spectra = false;
  bool measures = false;
  bool plot = false;
  bool rotd = false;
  bool fourier = false;
  bool any() const { return spectra || measures || plot || rotd || fourier; }
};

OptionWords option_words(const std::vector<std::string>& args);

}  // namespace tabulex
