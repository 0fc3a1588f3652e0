#include "app/option_words.h"

#include <algorithm>
#include <cctype>

namespace tabulex {
namespace {

bool same_word(std::string_view arg, std::string_view word) {
  return std::equal(arg.begin(), arg.end(), word.begin(), word.end(), [](char a, char w) {
    return std::tolower(static_cast<unsigned char>(a)) == w;
  });
}

}  // namespace

OptionWords option_words(const std::vector<std::string>& args) {
  OptionWords words;
  for (size_t i = 2; i < args.size(); ++i) {
    if (same_word(args[i], "spectra")) words.spectra = true;
    if (same_word(args[i], "measures")) words.measures = true;
    if (same_word(args[i], "plot")) words.plot = true;
  }
  return words;
}

}  // namespace tabulex
