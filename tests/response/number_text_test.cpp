/*
 * Pins the exact text of two number formatters, padding included, for values on both sides of
 * their changes of notation.
 */
#include "response/number_text.h"

#include <gtest/gtest.h>

namespace tabulex {
namespace {

TEST(SpectralValueText, FiveSignificantDigitsInTenColumnsWhateverTheSize) {
  struct Case {
    double value;
    const char* text;
  };
  // Rounding decides the notation: with four decimals 99999.99996 would become 100000.0000, eleven
  // characters, so it takes exponent form, while 99999.99994 still fits in ten.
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

}  // namespace
}  // namespace tabulex
