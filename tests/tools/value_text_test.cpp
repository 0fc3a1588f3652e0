/*
 * Pins the exact text of fixed-width number fields, the parsing of format descriptors, the padding
 * of FieldList and the output of SplitMix64. The first two tests run tables of cases through the
 * functions, while the others work on objects whose state carries over from call to call, so the
 * order of their statements matters.
 */
#include "fixtures/value_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fixtures/field_list.h"
#include "fixtures/prng.h"

namespace tabulex::fixtures {
namespace {

TEST(ValueText, WritesNumbersAsFortranStyleFields) {
  struct Case {
    std::string text, expected;
  };
  // A number too wide for its field becomes asterisks, but fixed_text_fit first gives up decimals:
  // 12345.6789 needs ten characters with four decimals and fits eight with two. Exponent fields
  // keep the mantissa below 1, so 9.99999999 rounds up to 0.1000000E+02, and 1e150 overflows
  // because its exponent needs three digits.
  const Case cases[] = {
      {fixed_text(-0.1234, 10, 3), "    -0.123"},
      {fixed_text(12.0, 10, 3), "    12.000"},
      {fixed_text(-0.0004, 10, 3), "     0.000"},  // no "-0.000"
      {fixed_text(123456.0, 7, 3), "*******"},
      {fixed_text_fit(123456.0, 7, 3), " 123456"},
      {fixed_text_fit(12345.6789, 8, 4), "12345.68"},
      {int_text(-1234, 8), "   -1234"},
      {int_text(123456, 5), "*****"},
      {exp_text(0.001234567, 15, 7), "  0.1234567E-02"},
      {exp_text(-98765.4321, 15, 7), " -0.9876543E+05"},
      {exp_text(9.99999999, 15, 7), "  0.1000000E+02"},
      {exp_text(0.0, 15, 7), "  0.0000000E+00"},
      {exp_text(1e150, 15, 7), "***************"},
      {value_text(41.6, {10, 'i', 8, 0}), "      42"},
      {value_text(-0.5, {5, 'e', 15, 7}), " -0.5000000E+00"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(ValueText, ReadsTheDescriptorOfAFormatLine) {
  struct Case {
    const char* line;
    std::optional<Descriptor> expected;
  };
  // Only the first parenthesised group counts, and a leading item such as 1x is skipped. A missing
  // repeat count means 1, and an integer descriptor has 0 decimals. Unclosed groups and the letter
  // a yield no descriptor.
  const Case cases[] = {
      {" (8f10.3)", Descriptor{8, 'f', 10, 3}},
      {"(10i8)", Descriptor{10, 'i', 8, 0}},
      {"(5e15.7)", Descriptor{5, 'e', 15, 7}},
      {" ( 8 F 10 . 3 ) ", Descriptor{8, 'f', 10, 3}},
      {"(1x,8f10.3)", Descriptor{8, 'f', 10, 3}},
      {" (8f10.3)   (x)", Descriptor{8, 'f', 10, 3}},
      {"(f10.3)", Descriptor{1, 'f', 10, 3}},
      {"8f10.3", std::nullopt},
      {"(8f10.3", std::nullopt},
      {") (8f10.3", std::nullopt},
      {"(8a10)", std::nullopt},
      {"(8f1x.3)", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Descriptor> got = parse_descriptor(c.line);
    // The assertion ends the test on a mismatch, so past the next line both optionals hold a value
    // and can be dereferenced.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.line;
    if (!got) continue;
    EXPECT_EQ(got->count, c.expected->count) << c.line;
    EXPECT_EQ(got->letter, c.expected->letter) << c.line;
    EXPECT_EQ(got->width, c.expected->width) << c.line;
    EXPECT_EQ(got->decimals, c.expected->decimals) << c.line;
  }
}

TEST(FieldList, KeepsFieldsRightAlignedSideBySide) {
  FieldList fields(5);
  fields.push_back("12");
  fields.push_back("-3.5");
  fields.push_back("");
  EXPECT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields.at(0), "   12");
  // Fields are joined with their padding, so the empty third one still takes five blanks.
  EXPECT_EQ(fields.run(1, 2), " -3.5     ");
  fields.set(2, "7");
  EXPECT_EQ(fields.at(2), "    7");
  // Text wider than the field is refused rather than cut, and the list keeps its three fields, as
  // at(3) throwing shows.
  EXPECT_THROW(fields.push_back("123456"), std::invalid_argument);
  EXPECT_THROW(fields.at(3), std::out_of_range);
  EXPECT_THROW(FieldList(0), std::invalid_argument);
}

TEST(SplitMix64, SequenceIsFixedByTheSeed) {
  // The published first outputs of SplitMix64 seeded with 0 and 1234567.
  SplitMix64 zero(0);
  EXPECT_EQ(zero.next(), 0xe220a8397b1dcdafULL);
  EXPECT_EQ(zero.next(), 0x6e789e6aa1b965f4ULL);
  SplitMix64 other(1234567);
  EXPECT_EQ(other.next(), 6457827717110365317ULL);
  EXPECT_EQ(other.next(), 3203168211198807973ULL);
  // The bounds differ: uniform must stay below 1.0, whereas between may return either of its
  // limits.
  SplitMix64 rng(5);
  for (int i = 0; i < 1000; ++i) {
    const double u = rng.uniform();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    const int k = rng.between(-3, 3);
    ASSERT_GE(k, -3);
    ASSERT_LE(k, 3);
  }
}

}  // namespace
}  // namespace tabulex::fixtures
