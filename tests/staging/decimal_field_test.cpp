#include "staging/decimal_field.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tabulex {
namespace {

// What printf gives in a field of `width`, or `width` "*" when it does not fit.
std::string by_printf(float value, size_t width) {
  char text[512];
  const int n = std::snprintf(text, sizeof text, "%*.3f", static_cast<int>(width),
                              static_cast<double>(value));
  if (static_cast<size_t>(n) > width) return std::string(width, '*');
  return std::string(text, static_cast<size_t>(n));
}

template <size_t Width>
std::string field(float value) {
  std::string text(Width, '?');
  put_decimal_field<Width>(value, text.data());
  return text;
}

// Counts the values whose fields differ from printf's, showing the first few.
int mismatches(const std::vector<float>& values) {
  int bad = 0;
  for (float v : values) {
    const bool ok8 = field<8>(v) == by_printf(v, 8);
    const bool ok11 = field<11>(v) == by_printf(v, 11);
    if (!ok8 || !ok11) {
      if (++bad <= 5) {
        ADD_FAILURE() << "value " << std::hexfloat << v << ": [" << field<8>(v) << "] ["
                      << by_printf(v, 8) << "] [" << field<11>(v) << "] [" << by_printf(v, 11)
                      << "]";
      }
    }
  }
  return bad;
}

TEST(DecimalField, ExamplesOfTheTimeAndPairColumns) {
  EXPECT_EQ(field<8>(0.0f), "   0.000");
  EXPECT_EQ(field<8>(0.005f), "   0.005");
  EXPECT_EQ(field<8>(-0.0f), "  -0.000");
  EXPECT_EQ(field<8>(-0.0004f), "  -0.000");
  EXPECT_EQ(field<8>(9999.999f), "9999.999");
  EXPECT_EQ(field<8>(10000.0f), "********");
  EXPECT_EQ(field<8>(-999.999f), "-999.999");
  EXPECT_EQ(field<8>(-1000.0f), "********");
  EXPECT_EQ(field<11>(-0.123f), "     -0.123");
  EXPECT_EQ(field<11>(0.0625f), "      0.062");  // a tie goes to the even digit
  EXPECT_EQ(field<11>(0.1875f), "      0.188");
  EXPECT_EQ(field<11>(std::numeric_limits<float>::infinity()), "        inf");
  EXPECT_EQ(field<8>(1e30f), "********");
}

TEST(DecimalField, TimesOfEveryRowAsPrintfWritesThem) {
  // The column files' times: row k at k * dt in single precision, up to the largest count.
  std::vector<float> values;
  for (float dt : {0.005f, 0.01f, 0.007f, 0.001f, 0.02f, 0.0125f, 0.1f, 0.5f, 0.003f}) {
    for (int k = 0; k <= 99999; k += dt < 0.01f ? 1 : 3)
      values.push_back(static_cast<float>(k) * dt);
  }
  EXPECT_EQ(mismatches(values), 0);
}

TEST(DecimalField, RoundingEdgesAndOverflowAsPrintf) {
  std::vector<float> values;
  // Exact halves of a thousandth (odd multiples of 1/16 and finer), either side of each.
  for (int j = 1; j < 20000; j += 2) {
    for (float scale : {1.0f / 16, 1.0f / 32, 1.0f / 128, 1.0f / 1024}) {
      const float v = static_cast<float>(j) * scale;
      for (float w : {v, std::nextafter(v, 0.0f), std::nextafter(v, 1e9f)}) {
        values.push_back(w);
        values.push_back(-w);
      }
    }
  }
  // Where a field fills up: 9999.9995 for 8 columns, 9999999.9995 for 11, and their negatives.
  for (double edge : {9999.9995, 999.9995, 99999.9995, 9999999.9995, 999999.9995, 0.0005, 0.0015,
                      1e-10, 16777216.0, 2199023255552.0, 1e15}) {
    float v = static_cast<float>(edge);
    for (int i = 0; i < 50; ++i) v = std::nextafter(v, 0.0f);
    for (int i = 0; i < 100; ++i, v = std::nextafter(v, 1e30f)) {
      values.push_back(v);
      values.push_back(-v);
    }
  }
  for (float v : {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
                  std::numeric_limits<float>::max(), std::numeric_limits<float>::quiet_NaN(),
                  -std::numeric_limits<float>::infinity()}) {
    values.push_back(v);
  }
  EXPECT_EQ(mismatches(values), 0);
}

TEST(DecimalField, AnyFloatAsPrintf) {
  std::mt19937 random(8);
  std::vector<float> values;
  for (int i = 0; i < 200000; ++i)
    values.push_back(std::bit_cast<float>(static_cast<uint32_t>(random())));
  // and more of the range the files hold
  std::uniform_real_distribution<float> plausible(-20000.0f, 20000.0f);
  for (int i = 0; i < 200000; ++i) values.push_back(plausible(random));
  EXPECT_EQ(mismatches(values), 0);
}

}  // namespace
}  // namespace tabulex
