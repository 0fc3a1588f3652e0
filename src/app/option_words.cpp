/*
 * Sets one flag for each capability word that find_word recognises, passing over every other
 * argument silently.
 */
#include "app/option_words.h"

#include "support/command_words.h"

namespace tabulex {

OptionWords option_words(const std::vector<std::string>& args) {
  OptionWords words;
  // Starts past the program and the file name, so a file called `plot` asks for nothing.
  for (size_t i = 2; i < args.size(); ++i) {
    const CommandWord* word = find_word(args[i]);
    if (word == nullptr) continue;
    if (word->id == CommandWordId::spectra) words.spectra = true;
    if (word->id == CommandWordId::measures) words.measures = true;
    if (word->id == CommandWordId::plot) words.plot = true;
    if (word->id == CommandWordId::rotd || word->id == CommandWordId::rotdPair) words.rotd = true;
    if (word->id == CommandWordId::fourier) words.fourier = true;
  }
  return words;
}

}  // namespace tabulex
