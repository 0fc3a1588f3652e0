/*
 * Feeds command words to grid_from_words and checks the grid and the error text it gives back.
 * Accepted words go through grid_of, which also requires the error to stay empty. Refused words
 * call the parser directly, because there the message is the result under test.
 */
#include "response/spectrum_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tabulex {
namespace {

SpectrumGrid grid_of(const std::vector<std::string>& args) {
  std::string error;
  SpectrumGrid grid = grid_from_words(args, error);
  EXPECT_EQ(error, "");
  return grid;
}

TEST(SpectrumGrid, WithoutTheWordsTheDefaultGrid) {
  const SpectrumGrid grid = grid_of({"quake.v2", "spectra", "overwrite"});
  EXPECT_EQ(grid.periods.size(), 91u);
  EXPECT_EQ(grid.dampings, (std::vector<double>{0.0, 0.02, 0.05, 0.10, 0.20}));
}

TEST(SpectrumGrid, ARangeIsEvenlySpacedInLog) {
  const SpectrumGrid grid = grid_of({"PERIODS=0.01:10:100"});
  ASSERT_EQ(grid.periods.size(), 100u);
  EXPECT_DOUBLE_EQ(grid.periods.front(), 0.01);
  // Compared exactly, unlike the first period: the range must end on the typed 10, with no
  // rounding left from the power.
  EXPECT_EQ(grid.periods.back(), 10);
  for (size_t i = 1; i < grid.periods.size(); ++i) {
    // 100 periods leave 99 gaps over a ratio of 10 / 0.01 = 1000, so neighbours differ by a factor
    // of about 1.072.
    EXPECT_NEAR(grid.periods[i] / grid.periods[i - 1], std::pow(1000.0, 1.0 / 99), 1e-12);
  }
  EXPECT_EQ(grid.dampings.size(), 5u);
}

TEST(SpectrumGrid, ListsOfPeriodsAndDampingsInPercent) {
  const SpectrumGrid grid = grid_of({"periods=0,0.1,0.2", "dampings=2.5,5,10"});
  EXPECT_EQ(grid.periods, (std::vector<double>{0, 0.1, 0.2}));
  EXPECT_EQ(grid.dampings, (std::vector<double>{0.025, 0.05, 0.10}));
  EXPECT_EQ(grid_of({"dampings=5"}).dampings, (std::vector<double>{0.05}));
}

// Each refusal names the word and its value.
TEST(SpectrumGrid, AValueThatIsNoGridIsRefusedNamingTheWord) {
  const std::string thousandAndOne = "periods=0.01:10:1001";
  std::string manyDampings = "dampings=1";
  for (int i = 2; i <= 21; ++i) manyDampings += "," + std::to_string(i);
  for (const std::string& arg :
       {std::string("periods=-1,2"), std::string("periods=0:10:20"), std::string("periods=2:1:5"),
        std::string("periods=0.1:1:1"), std::string("periods=0.1:1:2.5"), thousandAndOne,
        std::string("periods=0.1,x"), std::string("periods="), std::string("periods=1:2"),
        std::string("dampings=100"), std::string("dampings=-1"), std::string("dampings=5,,2"),
        std::string("dampings=five"), std::string("periods=1e999"), manyDampings}) {
    std::string error;
    const SpectrumGrid grid = grid_from_words({"quake.v2", arg, "spectra"}, error);
    // Searching backwards from position 0 can match only at the start, so the message must open
    // with the asterisk, the word as typed and a space.
    EXPECT_EQ(error.rfind("*" + arg + " ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // A refusal in one word empties both lists, so no default half is left to run with.
    EXPECT_TRUE(grid.periods.empty() && grid.dampings.empty()) << arg;
  }
}

}  // namespace
}  // namespace tabulex
