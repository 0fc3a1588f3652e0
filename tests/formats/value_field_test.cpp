#include "formats/value_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "staging/number_shape.h"

namespace tabulex {
namespace {

struct Form {
  const char* field;
  int impliedDecimals;
  bool number;
  double value;  // when a number
};

// The written forms of a data value, with the number each stands for or its refusal.
const Form kForms[] = {
    {"    -0.016", 3, true, -0.016},
    {"  0.1E+03 ", 3, true, 100.0},
    {"   1.5d-3", 3, true, 0.0015},
    {"   1.5D+3", 3, true, 1500.0},
    {"  1.5e-03", 3, true, 0.0015},
    {"    1.5-03", 3, true, 0.0015},
    {"    1.5+03", 3, true, 1500.0},
    {"       -.5", 3, true, -0.5},
    {"        +1.", 3, true, 1.0},
    {"-0.5      ", 3, true, -0.5},
    {"       -45", 0, true, -45.0},
    {"      1234", 3, true, 1.234},  // no point: the format's decimals are implied
    {"    1234e2", 3, true, 123.4},
    {"  1.0e9999", 3, true, INFINITY},
    {" -1.0e-999", 3, true, -0.0},
    {"          ", 3, false, 0},  // blank while a value is due
    {"    -0.04O", 3, false, 0},
    {"       1,5", 3, false, 0},
    {"     1.2.3", 3, false, 0},
    {"         -", 3, false, 0},
    {"         .", 3, false, 0},
    {"     1 2.3", 3, false, 0},  // a blank inside
    {"    - 1.25", 3, false, 0},
    {"     1.5e ", 3, false, 0},
    {"    1.5e+-", 3, false, 0},
    {"     1.5-+3", 3, false, 0},
    {"      e-03", 3, false, 0},
    {"       nan", 3, false, 0},
    {"      1.5\t", 3, false, 0},
};

TEST(ValueField, WrittenFormsGiveTheirNumberOrAreRefused) {
  for (const Form& form : kForms) {
    SCOPED_TRACE(std::string("\"") + form.field + "\"");
    double value = 0;
    EXPECT_EQ(read_value_field(form.field, form.impliedDecimals, &value), form.number);
    if (form.number) {
      EXPECT_EQ(value, form.value);
      EXPECT_EQ(std::signbit(value), std::signbit(form.value));
    } else {
      EXPECT_TRUE(std::isnan(value));
    }
    EXPECT_EQ(read_value_field(form.field, form.impliedDecimals, nullptr), form.number);
  }
}

// The shape check, which passes most fields without the full reader, never passes a field the
// reader refuses, and passes every plain decimal.
TEST(ValueField, ShapeCheckAgreesWithTheReader) {
  for (const Form& form : kForms) {
    std::string field(form.field);
    const size_t width = field.size();
    if (width > kShapeWidth) continue;
    field.resize(kShapeWidth, 'x');  // what follows the field never counts
    SCOPED_TRACE(std::string("\"") + form.field + "\"");
    const bool simple = is_simple_number(field.data(), width);
    const std::string text(form.field);
    const bool decimal =
        form.number && text.find_first_of("eEdD") == std::string::npos &&
        text.find_first_of("+-", text.find_first_not_of(" +-")) == std::string::npos;
    EXPECT_EQ(simple, decimal);
  }
}

// Fixed-point fields take a quicker road than the general reader: it must give the correctly
// rounded number of every such text, as strtod does, up to 19 digits and the widest decimals.
TEST(ValueField, FixedPointFieldsGiveTheCorrectlyRoundedNumber) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 200000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 19);
    std::string text = (random() & 1) ? "-" : "";
    for (int k = 0; k < digits; ++k) text += static_cast<char>('0' + random() % 10);
    const int decimals = static_cast<int>(random() % (digits + 1));
    text.insert(text.size() - static_cast<size_t>(decimals), ".");
    double value = 0;
    ASSERT_TRUE(read_value_field(text, 0, &value)) << text;
    const double expected = std::strtod(text.c_str(), nullptr);
    ASSERT_EQ(value, expected) << text;
    ASSERT_EQ(std::signbit(value), std::signbit(expected)) << text;
  }
}

}  // namespace
}  // namespace tabulex
