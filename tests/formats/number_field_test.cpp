/*
 * Checks how numeric text fields become values and how values and times are written back as text.
 * The number readers are driven by tables of fields, each with the value expected or a refusal,
 * and their results are compared exactly, not within a tolerance. The flag that says a field is
 * plain text is then tested against the standard library's reader. The last tests cover the
 * padding of a list of texts to one width and the calendar arithmetic behind UTC times.
 */
#include "formats/number_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "formats/utc_time.h"
#include "formats/value_texts.h"

namespace tabulex {
namespace {

struct RealRow {
  std::string_view field;
  // Digits taken as decimals when the field has no point: with 3, "1234" reads as 1.234, while
  // "12.5" stays 12.5.
  int implied;
  std::optional<double> value;  // none: refused
};

// Unlike read_real_field, this reader refuses an empty or blank field and a blank between digits,
// so missing data can't pass for 0.
TEST(ReadRealNumber, AcceptsTheFortranFormsAndRefusesTheRest) {
  const RealRow rows[] = {
      {"   .1000000E-02", 0, 1e-3},
      {"  -.8075668E-03", 0, -.8075668E-03},
      {" -9.9283080E-16", 0, -9.9283080E-16},
      {"  1.5e-3", 0, 1.5e-3},
      {"1.5D+3", 0, 1500},
      {"1.5d-3", 0, 1.5e-3},
      {"1.5-03", 0, 1.5e-3},
      {"1.5+03", 0, 1500},
      {"-.5", 0, -0.5},
      {"5.", 0, 5},
      {"+0.25", 0, 0.25},
      {"1234", 3, 1.234},
      {"1234", 0, 1234},
      {"12.5", 3, 12.5},
      {"-999.000000", 6, -999},
      {"123456789012345678901234.5", 0, 123456789012345678901234.5},
      {"0.1e400", 0, std::nullopt},
      {"", 0, std::nullopt},
      {"    ", 0, std::nullopt},
      {"1 2", 0, std::nullopt},
      {"1.2.3", 0, std::nullopt},
      {"-0.04O", 0, std::nullopt},
      {"1.5E", 0, std::nullopt},
      {"1.5E+-3", 0, std::nullopt},
      {"1.5E+1234567", 0, std::nullopt},
      {"1.5-1111111111111111111111", 0, std::nullopt},
      {"1.5x3", 0, std::nullopt},
      {".", 0, std::nullopt},
      {"-", 0, std::nullopt},
      {"nan", 0, std::nullopt},
      {"inf", 0, std::nullopt},
      {"0x1p3", 0, std::nullopt},
  };
  for (const RealRow& row : rows) {
    // No row expects -7, so a reader that reports success without storing a value fails here.
    double value = -7;
    const bool read = read_real_number(row.field, value, row.implied);
    EXPECT_EQ(read, row.value.has_value()) << "[" << row.field << "]";
    if (read && row.value) {
      EXPECT_EQ(value, *row.value) << "[" << row.field << "]";
    }
  }
}

// The quick path (a mantissa of at most 15 digits and a small power of ten) rounds as the
// standard library's reader rounds the same text.
TEST(ReadRealNumber, RoundsAsStrtodDoes) {
  for (const char* text :
       {"0.1", "-0.3", "0.0050", "1.234567890123", ".7922336E-03", "9.99999999999999E-22",
        "1.7976931348623E+308", "4.9E-324", "123456789012345E7", "0.000000000000000000001"}) {
    double value = 0;
    ASSERT_TRUE(read_real_number(text, value)) << text;
    EXPECT_EQ(value, std::strtod(text, nullptr)) << text;
  }
  double value = 1;
  ASSERT_TRUE(read_real_number("-0.000000", value));
  // -0.0 compares equal to 0, so only the sign bit shows that the minus was kept.
  EXPECT_TRUE(value == 0 && std::signbit(value));
}

// A plain field is one a writer may copy: read as plain text anywhere, it gives the same double.
TEST(ReadRealNumber, SaysWhenTheFieldIsItsValueInPlainNotation) {
  const struct {
    std::string_view field;
    int implied;
    bool plain;
  } rows[] = {
      {"  -.8075668E-03", 0, true},
      {"1.5e-3", 0, true},
      {"+0.25", 0, true},
      {"1234", 0, true},
      {"15E3", 0, true},
      {"12.5", 3, true},
      {"1.5D+3", 0, false},
      {"1.5-03", 0, false},
      {"1234", 3, false},
      {"1.2.3", 0, false},
      {"0.1e400", 0, false},
  };
  for (const auto& row : rows) {
    double value = 0;
    // Starts as the opposite of what is expected, so a call that leaves the flag unset fails, for
    // refused fields too.
    bool plain = !row.plain;
    read_real_number(row.field, value, row.implied, plain);
    EXPECT_EQ(plain, row.plain) << "[" << row.field << "]";
    if (plain) {
      const std::string text(trim_blanks(row.field));
      char* end = nullptr;
      EXPECT_EQ(std::strtod(text.c_str(), &end), value) << "[" << row.field << "]";
      // The whole text must be consumed: strtod would stop at the D of "1.5D+3" and return 1.5.
      EXPECT_EQ(end, text.c_str() + text.size()) << "[" << row.field << "]";
    }
  }
}

TEST(ReadWholeNumber, SignAndDigitsOnly) {
  long long value = 0;
  EXPECT_TRUE(read_whole_number("    -999", value));
  EXPECT_EQ(value, -999);
  EXPECT_TRUE(read_whole_number("+12", value));
  EXPECT_EQ(value, 12);
  // The last text has 20 digits, more than a long long can hold.
  for (const char* bad : {"", "  ", "1.0", "+-1", "12a", "1 2", "99999999999999999999"}) {
    EXPECT_FALSE(read_whole_number(bad, value)) << "[" << bad << "]";
  }
}

TEST(ValueTexts, RightJustifiesAndWidensForALongerField) {
  ValueTexts texts(4, 3);
  texts.add("  1.5 ", true);
  texts.add("-2", true);
  EXPECT_EQ(texts.width(), 4u);
  EXPECT_TRUE(texts.plain());
  texts.add("123.456", false);
  EXPECT_EQ(texts.width(), 7u);
  EXPECT_EQ(texts.longest(), 7u);
  EXPECT_FALSE(texts.plain());
  // The fields added at width 4 are padded again to the final 7.
  EXPECT_EQ(texts.take(), "    1.5     -2123.456");
}

TEST(IsoUtc, ShiftsAcrossDaysAndRefusesImpossibleTimes) {
  EXPECT_EQ(iso_utc({2003, 1, 2, 13, 5, 30}, -9 * 3600 - 15), "2003-01-02T04:05:15.000Z");
  EXPECT_EQ(iso_utc({2004, 3, 1, 3, 0, 0.25}, -9 * 3600), "2004-02-29T18:00:00.250Z");
  // Rounding to milliseconds gives 60.000 seconds, which carries through to the next year.
  EXPECT_EQ(iso_utc({2003, 12, 31, 23, 59, 59.9996}), "2004-01-01T00:00:00.000Z");
  EXPECT_EQ(iso_utc({2003, 2, 29, 0, 0, 0}), "");
  EXPECT_EQ(iso_utc({2003, 13, 1, 0, 0, 0}), "");
  EXPECT_EQ(iso_utc({2003, 1, 1, 24, 0, 0}), "");
  EXPECT_EQ(iso_utc({2003, 1, 1, 0, 0, 61}), "");
  int month = 0;
  int day = 0;
  EXPECT_TRUE(month_and_day(2004, 60, month, day));
  // Day 60 of a leap year is 31 + 29, so February 29, packed as 229.
  EXPECT_EQ(month * 100 + day, 229);
  EXPECT_FALSE(month_and_day(2003, 366, month, day));
}

}  // namespace
}  // namespace tabulex
