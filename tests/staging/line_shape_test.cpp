#include "staging/line_shape.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "staging/field_check.h"

namespace tabulex {
namespace {

bool simple_line(const std::string& line, size_t nFields, size_t width) {
  const FieldGrid grid = field_grid(nFields, width);
  return line_shape(line, grid).simple;
}

std::vector<std::string> bad_fields(const std::string& line, const FieldGrid* grid, size_t nFields,
                                    size_t width) {
  std::vector<std::string> bad;
  const auto note = [&](std::string_view text, size_t) { bad.emplace_back(text); };
  if (grid != nullptr) {
    check_fields(line, *grid, static_cast<int>(nFields), width, note);
  } else {
    check_each_field(line, static_cast<int>(nFields), width, note);
  }
  return bad;
}

// The texts right-justified in fields of `width` columns.
std::string line_of(std::initializer_list<std::string> texts, size_t width) {
  std::string line;
  for (const std::string& text : texts) line += std::string(width - text.size(), ' ') + text;
  return line;
}

TEST(LineShape, WholeLinesOfRightJustifiedNumbers) {
  struct Case {
    std::string line;
    size_t nFields;
    size_t width;
    bool simple;
  };
  const Case cases[] = {
      {line_of({"-0.123", "4.500", "123.000"}, 10), 3, 10, true},
      {line_of({"+.5", "-7.25", "12345"}, 10), 3, 10, true},
      {line_of({"12", "-3", "0"}, 8), 3, 8, true},
      {"-1.23.45", 2, 4, true},                                       // fields that touch
      {line_of({"1.23456789012345", "2"}, 16), 2, 16, true},          // a field full to its start
      {line_of({"-0.123", "4.5 0", "123.000"}, 10), 3, 10, false},    // a blank inside
      {line_of({"-0.123", "1.2.3", "123.000"}, 10), 3, 10, false},    // two points
      {line_of({"-0.123", "-", "123.000"}, 10), 3, 10, false},        // a sign alone
      {line_of({"-0.123", ".", "123.000"}, 10), 3, 10, false},        // a point alone
      {line_of({"-0.123", "-0.04O", "123.000"}, 10), 3, 10, false},   // a letter
      {line_of({"-0.123", "1,5", "123.000"}, 10), 3, 10, false},      // a comma
      {line_of({"-0.123", "1.5e-03", "123.000"}, 10), 3, 10, false},  // an exponent
      {line_of({"-0.123", "--0.04", "123.000"}, 10), 3, 10, false},   // two signs
      {line_of({"-0.123", "4.-50", "123.000"}, 10), 3, 10, false},    // a sign inside
      {line_of({"-0.123", "", "123.000"}, 10), 3, 10, false},         // a blank field
      {line_of({"-0.123", "4.500"}, 10), 3, 10, false},  // the line ends before the last field
      {line_of({"-0.123", "7.", "123.000"}, 10), 3, 10, false},  // no digit last: a closer look
  };
  for (const Case& c : cases) {
    EXPECT_EQ(simple_line(c.line, c.nFields, c.width), c.simple) << '"' << c.line << '"';
  }
}

// Whatever the whole-line look decides, the fields reported bad are those that the field-by-field
// check reports, for every width and count of fields that a line can be looked at whole, and the
// whole-line look passes a line only when every field has the simple shape.
TEST(LineShape, AgreesWithTheFieldByFieldCheck) {
  std::mt19937 random(11);
  const std::string digits = "0123456789";
  const std::string odd = " .-+eE,xD";
  for (int trial = 0; trial < 200000; ++trial) {
    const size_t width = 1 + random() % 16;
    const size_t nFields = 1 + random() % (kLineShapeColumns / width);
    std::string line;
    for (size_t k = 0; k < nFields; ++k) {
      // Mostly right-justified numbers, with now and then a character changed.
      std::string field(width, ' ');
      const size_t length = 1 + random() % width;
      for (size_t i = width - length; i < width; ++i) field[i] = digits[random() % 10];
      if (length > 1 && random() % 2) field[width - length + random() % length] = '.';
      if (length > 1 && random() % 3 == 0) field[width - length] = '-';
      if (random() % 8 == 0) field[random() % width] = odd[random() % odd.size()];
      line += field;
    }
    if (random() % 16 == 0) line.resize(random() % (line.size() + 1));
    if (random() % 16 == 0) line += "  trailing text";
    const FieldGrid grid = field_grid(nFields, width);
    ASSERT_EQ(bad_fields(line, &grid, nFields, width), bad_fields(line, nullptr, nFields, width))
        << '"' << line << "\" width " << width;
    if (line_shape(line, grid).simple) {
      for (size_t k = 0; k < nFields; ++k) {
        std::string field = line.substr(k * width, width);
        field.resize(kShapeWidth, ' ');
        ASSERT_TRUE(is_simple_number(field.data(), width)) << '"' << line << "\" field " << k;
      }
    }
  }
}

TEST(LineShape, LinesTooWideToLookAtWholeGoFieldByField) {
  EXPECT_EQ(field_grid(9, 15).span, 0U);  // 135 columns
  EXPECT_EQ(field_grid(8, 16).span, 128U);
  const std::string line(135, '1');
  const FieldGrid wide = field_grid(9, 15);
  EXPECT_TRUE(bad_fields(line, &wide, 9, 15).empty());
  const std::string withBad = line.substr(0, 130) + "  x  ";
  EXPECT_EQ(bad_fields(withBad, &wide, 9, 15),
            std::vector<std::string>{std::string(10, '1') + "  x  "});
}

}  // namespace
}  // namespace tabulex
