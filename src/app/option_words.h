#pragma once

#include <string>
#include <vector>

namespace tabulex {

// The option words of the capabilities above the conversion (support/command_words.h), in any
// letter case anywhere after the file name: `spectra` (response spectra files), `measures` (the
// measures table) and `plot` (the record's page).
struct OptionWords {
  bool spectra = false;
  bool measures = false;
  bool plot = false;
  bool any() const { return spectra || measures || plot; }
};

OptionWords option_words(const std::vector<std::string>& args);

}  // namespace tabulex
