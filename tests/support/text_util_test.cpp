#include "support/text_util.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>

namespace tabulex {
namespace {

// A text and what a function of one text makes of it.
struct TextRow {
  std::string_view text;
  std::string_view result;
};

// A text, a width, and the text fitted to it.
struct WidthRow {
  std::string_view text;
  size_t width;
  std::string_view result;
};

// A number, a width, and the number written in it.
struct NumberRow {
  long long value;
  int width;
  std::string_view result;
};

TEST(TextUtil, TrimRightTakesOffTrailingBlanksOnly) {
  // clang-format off
  const TextRow rows[] = {
      {"abc  ", "abc"},
      {"  abc", "  abc"},
      {"a b ", "a b"},
      {"abc", "abc"},
      {"    ", ""},
      {"", ""},
      {"abc\t", "abc\t"},  // a tab is not a blank
      {"abc\t ", "abc\t"},
  };
  // clang-format on
  for (const TextRow& row : rows) EXPECT_EQ(trim_right(row.text), row.result) << row.text;
}

TEST(TextUtil, TrimmedTakesOffBlanksAtBothEndsOnly) {
  // clang-format off
  const TextRow rows[] = {
      {"  a b  ", "a b"},
      {"ab", "ab"},
      {"   ", ""},
      {"", ""},
      {"\tab ", "\tab"},  // a tab is not a blank
  };
  // clang-format on
  for (const TextRow& row : rows) EXPECT_EQ(trimmed(row.text), row.result) << row.text;
}

TEST(TextUtil, LowerTouchesOnlyTheLettersAToZ) {
  EXPECT_EQ(lower("Units: CM, Sec 09 @[`{ \xC3\x89Z"), "units: cm, sec 09 @[`{ \xC3\x89z");
}

TEST(TextUtil, JoinedPutsTheSeparatorBetweenPartsOnly) {
  EXPECT_EQ(joined({}), "");
  EXPECT_EQ(joined({"a"}), "a");
  EXPECT_EQ(joined({"a", "", "b"}), "a  b");
  EXPECT_EQ(joined({"x", "y"}, ", "), "x, y");
}

TEST(TextUtil, FitCutsOrPadsToTheWidth) {
  // clang-format off
  const WidthRow rows[] = {
      {"abc", 5, "abc  "},
      {"abcdef", 5, "abcde"},
      {"abc", 3, "abc"},
      {"", 3, "   "},
      {"abc", 0, ""},
      {"ab  ", 2, "ab"},
  };
  // clang-format on
  for (const WidthRow& row : rows) {
    EXPECT_EQ(fit(row.text, row.width), row.result) << row.text << " in " << row.width;
  }
}

TEST(TextUtil, PaddedPadsButNeverCuts) {
  // clang-format off
  const WidthRow rows[] = {
      {"abc", 5, "abc  "},
      {"abcdef", 5, "abcdef"},
      {"abc", 3, "abc"},
      {"", 2, "  "},
      {"abc", 0, "abc"},
  };
  // clang-format on
  for (const WidthRow& row : rows) {
    EXPECT_EQ(padded(row.text, row.width), row.result) << row.text << " in " << row.width;
  }
}

TEST(TextUtil, RightJustifiesWithoutCutting) {
  // clang-format off
  const NumberRow rows[] = {
      {12, 5, "   12"},
      {-12, 5, "  -12"},
      {0, 1, "0"},
      {12345, 5, "12345"},
      {123456, 5, "123456"},  // longer than the width: whole
      {-1234, 3, "-1234"},
      {7, 0, "7"},
      {7, -2, "7"},
      {std::numeric_limits<long long>::min(), 3, "-9223372036854775808"},
  };
  // clang-format on
  for (const NumberRow& row : rows) {
    EXPECT_EQ(right(row.value, row.width), row.result) << row.value << " in " << row.width;
  }
}

TEST(TextUtil, ThreeDigitsWithLeadingZeros) {
  struct Row {
    int value;
    std::string_view result;
  };
  const Row rows[] = {
      {0, "000"},
      {7, "007"},
      {12, "012"},
      {999, "999"},
      // Not three digits, against the contract: channel numbers outside 0-999 have no form yet
      // (the volume 3 header names write "***").
      {1000, "1000"},
      {-5, "0-5"},
  };
  for (const Row& row : rows) EXPECT_EQ(three_digits(row.value), row.result) << row.value;
}

TEST(TextUtil, BaseNameIsTheLastPathComponentWithoutTrailingBlanks) {
  const TextRow rows[] = {
      {"abc.v2", "abc.v2"},
      {"./abc.v2", "abc.v2"},
      {"dir/sub/abc.v2", "abc.v2"},
      {"/abc", "abc"},
      {"abc.v2      ", "abc.v2"},
      {"dir/a b.v1  ", "a b.v1"},
      {"dir/", ""},
      {"", ""},
      {"    ", ""},
  };
  for (const TextRow& row : rows) EXPECT_EQ(base_name(row.text), row.result) << row.text;
}

TEST(TextUtil, StemBeforeDotOfTheBaseName) {
  const TextRow rows[] = {
      {"abc.v2", "abc"},
      {"abc.tar.gz", "abc"},
      {"dir.d/abc.v2", "abc"},  // a dot in a directory does not count
      {"./abc.v2", "abc"},
      {"abc.v2   ", "abc"},
      {".v2", "v2"},  // leading dots are skipped: outputs are never hidden files
      {".hidden.v2", "hidden"},
      {"dir/..Hidden.v2", "hidden"},
      {"abc", "abc"},  // a name without a dot gives its whole self, never a hidden ".acc"
      {"./abc", "abc"},
      {"dir.d/abc", "abc"},
      {"/Data/QUAKE.V2", "quake"},                                // lower-cased
      {"Northridge_1994_Station.v2", "northridge_1994_station"},  // never cut
      {"", ""},
  };
  for (const TextRow& row : rows) EXPECT_EQ(stem_before_dot(row.text), row.result) << row.text;
}

TEST(TextUtil, PrefixThroughDotOfTheBaseName) {
  const TextRow rows[] = {
      {"abc.dat", "abc."},
      {"abc.tar.gz", "abc."},
      {"dir.d/abc.dat", "abc."},
      {"../data/abc.v1  ", "abc."},
      {"abc.", "abc."},
      {".v3", "v3."},
      {"abc", "abc."},
      {"dir.d/ABC", "abc."},
      {"", "."},
  };
  for (const TextRow& row : rows) EXPECT_EQ(prefix_through_dot(row.text), row.result) << row.text;
}

}  // namespace
}  // namespace tabulex
