#include "formats/fixed_fields.h"

#include <gtest/gtest.h>

#include <limits>
#include <string_view>

namespace tabulex {
namespace {

TEST(FixedFields, RealFieldWithItsDecimalsOrAsterisks) {
  struct Row {
    float value;
    int width;
    int decimals;
    std::string_view field;
  };
  const Row rows[] = {
      // Real header fields: 10 columns, 3 decimals.
      {5.0f, 10, 3, "     5.000"},
      {0.01f, 10, 3, "     0.010"},
      {0.5f, 10, 3, "     0.500"},  // a 0 before the point below 1
      {-0.5f, 10, 3, "    -0.500"},
      {0.0f, 10, 3, "     0.000"},
      {0.0015f, 10, 3, "     0.002"},
      {0.0004f, 10, 3, "     0.000"},
      {-0.0004f, 10, 3, "    -0.000"},
      {1.0005f, 10, 3, "     1.000"},  // rounded from the float, which lies below 1.0005
      {1.2345f, 10, 3, "     1.235"},  // and this one above 1.2345
      {0.0625f, 10, 3, "     0.062"},  // an exact tie goes to the even digit
      {123456.789f, 10, 3, "123456.789"},
      {-12345.678f, 10, 3, "-12345.678"},
      {1234567.0f, 10, 3, "**********"},
      {-123456.7f, 10, 3, "**********"},
      {3.4e38f, 10, 3, "**********"},
      {std::numeric_limits<float>::max(), 10, 3, "**********"},
      // Periods of the spectra files: 7 columns, 3 decimals.
      {0.04f, 7, 3, "  0.040"},
      {9.999f, 7, 3, "  9.999"},
      {100.0f, 7, 3, "100.000"},
      {999.9994f, 7, 3, "999.999"},
      {999.9996f, 7, 3, "*******"},  // rounds up to a number too wide
      {1000.0f, 7, 3, "*******"},
      {-99.5f, 7, 3, "-99.500"},
      {-100.0f, 7, 3, "*******"},
      // Other decimals.
      {2.5f, 5, 0, "    2"},  // a tie goes to the even digit
      {3.5f, 5, 0, "    4"},
      {0.125f, 6, 2, "  0.12"},
      {1.0f, 3, 1, "1.0"},
      {10.0f, 3, 1, "***"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(real_field(row.value, row.width, row.decimals), row.field)
        << row.value << " in " << row.width << "." << row.decimals;
  }
}

TEST(FixedFields, IntFieldRightJustifiedOrAsterisks) {
  struct Row {
    long long value;
    int width;
    std::string_view field;
  };
  const Row rows[] = {
      {12, 5, "   12"},
      {0, 5, "    0"},
      {-12, 5, "  -12"},
      {99999, 5, "99999"},
      {-9999, 5, "-9999"},
      {100000, 5, "*****"},
      {-10000, 5, "*****"},
      {std::numeric_limits<long long>::max(), 5, "*****"},
      {std::numeric_limits<long long>::min(), 20, "-9223372036854775808"},
      {7, 1, "7"},
      {-7, 1, "*"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(int_field(row.value, row.width), row.field) << row.value << " in " << row.width;
  }
}

TEST(FixedFields, ZeroPaddedDigitsOrAsterisks) {
  struct Row {
    long long value;
    int digits;
    std::string_view field;
  };
  const Row rows[] = {
      // Channel numbers of the volume 3 header names: 3 digits.
      {5, 3, "005"},
      {0, 3, "000"},
      {42, 3, "042"},
      {999, 3, "999"},
      {1000, 3, "***"},
      {-1, 3, "***"},
      {-5, 3, "***"},  // a sign would fit the field but is no digit
      // Dampings in percent and channel numbers of the spectra headings: 2 digits.
      {5, 2, "05"},
      {20, 2, "20"},
      {99, 2, "99"},
      {100, 2, "**"},
      {-5, 2, "**"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(zero_padded(row.value, row.digits), row.field) << row.value << " in " << row.digits;
  }
}

}  // namespace
}  // namespace tabulex
