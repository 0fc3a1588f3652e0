/*
 * Fixes the exact text that numbers are turned into, with cases placed where rounding or a change
 * of size switches the form.
 */
#include "support/number_text.h"

#include <gtest/gtest.h>

namespace tabulex {
namespace {

// From 1 up there are four decimals, and below 1 the decimals grow to keep five digits.
// 99999.99996 would round to 100000.0000, which is 11 characters, so it takes the exponent form.
// 0.00012345 just fills the ten columns.
TEST(SpectralValueText, FiveSignificantDigitsInTenColumnsWhateverTheSize) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c :
       {Case{371.63734, "  371.6373"}, Case{1.0, "    1.0000"}, Case{99999.99994, "99999.9999"},
        Case{99999.99996, "1.0000e+05"}, Case{123456.7, "1.2346e+05"}, Case{0.5, "   0.50000"},
        Case{0.0123456, "  0.012346"}, Case{0.00012345, "0.00012345"},
        Case{0.000012345, "1.2345e-05"}, Case{1.234e-17, "1.2340e-17"}, Case{0.0, "    0.0000"}}) {
    EXPECT_EQ(spectral_value_text(c.value), c.text) << c.value;
  }
}

TEST(GeneralText, SevenSignificantDigitsWithoutTrailingZeros) {
  EXPECT_EQ(general_text(0.02), "0.02");
  EXPECT_EQ(general_text(3.0), "3");
  EXPECT_EQ(general_text(371.637349), "371.6373");
  EXPECT_EQ(general_text(12345678.0), "1.234568e+07");
}

// A value that rounds to zero loses its minus sign. Tenths come in as whole numbers: 1234 gives
// 123.4, -1230 drops its zero decimal, and -5 must keep its sign although its whole part is 0.
TEST(PageNumberText, CompactAndLocaleFree) {
  EXPECT_EQ(fixed_text(-0.0001, 2), "0.00");
  EXPECT_EQ(fixed_text(-0.0, 0), "0");
  EXPECT_EQ(fixed_text(1234567.891, 1), "1234567.9");
  EXPECT_EQ(significant_text(123456, 4), "1.235e+05");
  EXPECT_EQ(significant_text(0.012345, 3), "0.0123");
  const struct {
    long long tenths;
    std::string text;
  } tenths[] = {{0, "0"}, {5, "0.5"}, {-5, "-0.5"}, {1234, "123.4"}, {-1230, "-123"}};
  for (const auto& c : tenths) {
    std::string out;
    append_tenths(out, c.tenths);
    EXPECT_EQ(out, c.text);
  }
}

TEST(ShortestText, ReadsBackExactly) {
  EXPECT_EQ(shortest_text(0.005), "0.005");
  EXPECT_EQ(shortest_text(0.01), "0.01");
  EXPECT_EQ(shortest_text(1e-05), "1e-05");
  // The sum isn't the double nearest to 0.3, so it takes 17 digits to read back as the same value.
  EXPECT_EQ(shortest_text(0.1 + 0.2), "0.30000000000000004");
}

}  // namespace
}  // namespace tabulex
