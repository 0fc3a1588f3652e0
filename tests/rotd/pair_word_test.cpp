/*
 * Checks how a rotd=A,B word among the command words becomes a pair of channel numbers. A table of
 * word lists goes through pair_from_words, and each row expects a pair, a refusal, or neither when
 * no such word is given.
 */
#include "rotd/pair_word.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tabulex::rotd {
namespace {

TEST(PairWord, NamesTwoDifferentChannelsOrIsRefusedNamingTheWord) {
  struct Case {
    std::vector<std::string> args;
    std::optional<std::array<int, 2>> named;
    std::string error;  // the start of the refusal; empty when none
  };
  // The last rotd word decides: 3,4 replaces 1,2, while a malformed rotd=x refuses the list
  // although 1,2 came before it.
  const std::vector<Case> cases = {
      {{"spectra", "rotd"}, std::nullopt, ""},
      {{"rotd=1,2"}, std::array{1, 2}, ""},
      {{"ROTD=12,3", "plot"}, std::array{12, 3}, ""},
      {{"rotd=1,2", "Rotd=3,4"}, std::array{3, 4}, ""},
      {{"rotd=1"}, std::nullopt, "*rotd=1 takes two station channel numbers"},
      {{"rotd="}, std::nullopt, "*rotd= takes"},
      {{"rotd=1,2,3"}, std::nullopt, "*rotd=1,2,3 takes"},
      {{"rotd=0,2"}, std::nullopt, "*rotd=0,2 takes"},
      {{"rotd=-1,2"}, std::nullopt, "*rotd=-1,2 takes"},
      {{"rotd=1, 2"}, std::nullopt, "*rotd=1, 2 takes"},
      {{"rotd=a,b"}, std::nullopt, "*rotd=a,b takes"},
      {{"rotd=99999999999,1"}, std::nullopt, "*rotd=99999999999,1 takes"},
      {{"rotd=2,2"}, std::nullopt, "*rotd=2,2 names channel 2 twice"},
      {{"rotd=1,2", "rotd=x"}, std::nullopt, "*rotd=x takes"},
  };
  for (const Case& c : cases) {
    // Starts non-empty so that a call without a refusal must clear the text itself.
    std::string error = "left over";
    const auto named = pair_from_words(c.args, error);
    EXPECT_EQ(named, c.named) << c.args.back();
    if (c.error.empty()) {
      EXPECT_EQ(error, "") << c.args.back();
    } else {
      // Searching backwards from position 0 can match only there, so this tests a prefix.
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
      EXPECT_EQ(error.find('\n'), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace tabulex::rotd
