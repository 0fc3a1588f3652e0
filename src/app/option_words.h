#pragma once

#include <string>
#include <vector>

namespace tabulex {

// The option words of the capabilities above the conversion, in any letter case anywhere after
// the file name: `spectra` (response spectra files) and `measures` (the measures table).
struct OptionWords {
  bool spectra = false;
  bool measures = false;
  bool any() const { return spectra || measures; }
};

OptionWords option_words(const std::vector<std::string>& args);

}  // namespace tabulex
