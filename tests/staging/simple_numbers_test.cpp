#include "staging/simple_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "formats/value_field.h"
#include "staging/fixed_width.h"

namespace tabulex {
namespace {

// A number text as records write them: optional sign, digits, maybe a point anywhere among them.
std::string random_number(std::mt19937& random, size_t width) {
  const size_t room = 1 + random() % width;
  std::string text;
  if (room > 1 && random() % 2) text += random() % 4 ? '-' : '+';
  const bool point = room > text.size() + 1 && random() % 4 != 0;
  const size_t digits = room - text.size() - (point ? 1 : 0);
  const size_t pointAt = point ? random() % (digits + 1) : digits + 1;
  for (size_t i = 0; i <= digits; ++i) {
    if (i == pointAt) text += '.';
    if (i < digits) text += static_cast<char>('0' + random() % 10);
  }
  return std::string(width - text.size(), ' ') + text;
}

// Every field read whole-line gives the very number of the field reader, sign of a zero too,
// for each width the whole-line reading takes and implied decimals from none to many.
TEST(SimpleNumbers, GiveTheNumbersOfTheFieldReader) {
  std::mt19937 random(5);
  int simpleLines = 0;
  for (int trial = 0; trial < 100000; ++trial) {
    const size_t width = 1 + random() % 15;
    const size_t nFields = 1 + random() % (kLineShapeColumns / width);
    const int implied = static_cast<int>(random() % 8);
    std::string line;
    std::vector<double> expected;
    for (size_t k = 0; k < nFields; ++k) {
      const std::string field = random_number(random, width);
      double value = 0;
      if (!read_value_field(field, implied, &value)) {
        value = std::nan("");  // "-." or "+": not simple, the whole line goes field by field
      }
      line += field;
      expected.push_back(value);
    }
    const FieldGrid grid = field_grid(nFields, width);
    const LineShape shape = line_shape(line, grid);
    if (!shape.simple) continue;
    ++simpleLines;
    with_fixed_width(width, [&]<size_t W>() {
      std::vector<double> read;
      ASSERT_TRUE(take_simple_numbers<W>(
          line, shape.point, grid, implied,
          [&](double digits, int d) { read.push_back(decimal_number(digits, d)); }));
      ASSERT_EQ(read.size(), expected.size());
      for (size_t k = 0; k < read.size(); ++k) {
        ASSERT_EQ(read[k], expected[k]) << '"' << line << "\" field " << k;
        ASSERT_EQ(std::signbit(read[k]), std::signbit(expected[k])) << '"' << line << '"';
      }
    });
  }
  EXPECT_GT(simpleLines, 20000);  // the lines above must reach the whole-line reading
}

TEST(SimpleNumbers, LeaveWideFieldsAndOddDecimalsToTheFieldReader) {
  const std::string line = "1234567890123456";
  const FieldGrid grid = field_grid(1, 16);
  const LineShape shape = line_shape(line, grid);
  ASSERT_TRUE(shape.simple);
  const auto none = [](double, int) { FAIL() << "no number is due"; };
  EXPECT_FALSE(take_simple_numbers<16>(line, shape.point, grid, 0, none));
  const FieldGrid narrow = field_grid(2, 8);
  EXPECT_FALSE(take_simple_numbers<8>(line, shape.point, narrow, 23, none));
  EXPECT_FALSE(take_simple_numbers<8>(line, shape.point, narrow, -1, none));
}

}  // namespace
}  // namespace tabulex
