#include "spectra/has_token.h"

#include <gtest/gtest.h>

#include <string>

namespace tabulex {
namespace {

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

struct TokenCase {
  std::string word;
  std::string line;
  bool found;
};

TEST(HasToken, FindsWholeWordsOnly) {
  const TokenCase cases[] = {
      {"sd", "sd", true},
      {"sd", "ttsd", false},    // only inside a longer word
      {"sd", "ttsd sd", true},  // the second occurrence is delimited
      {"sd", "sd,sv", true},
      {"sd", "sd2", false},
      {"sd", "sds", false},
      {"sd", "damping: sd;", true},
      {"sd", "  sd  ", true},  // trailing blanks make the line end
      {"sd", "sd\t", false},   // a tab is no delimiter
      {"sd ", "sv sd", true},  // trailing blanks of the word do not count
      {"sv", "sd, sv, sa, pssv", true},
      {"sa", "pssa sa2 ssa sa", true},
      {"pssv", "pssv;", true},
      {"fourier", "fourier-spectra", false},
      {"fourier", "  fourier spectra", true},
      {"ttsd", "ttsd", true},
      {"sd", "", false},
      {"", "sd", false},
      // At most 100 occurrences are examined.
      {"sd", repeated("sdx", 99) + " sd", true},
      {"sd", repeated("sdx", 100) + " sd", false},
  };
  for (const TokenCase& c : cases) {
    EXPECT_EQ(has_token(c.word, c.line), c.found) << '"' << c.word << "\" in \"" << c.line << '"';
  }
}

}  // namespace
}  // namespace tabulex
