#include "staging/pair_file.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "formats/fields.h"
#include "staging/decimal_field.h"
#include "support/console.h"
#include "support/nextlu.h"
#include "support/opnfil.h"
#include "test_support/scratch_dir.h"
#include "test_support/scripted_console.h"

namespace tabulex {
namespace {

using testing::read_file;
using testing::write_file;

// The same verdict and the same float, bit for bit, as the general field reader.
void expect_read_as_real_field(std::string_view field) {
  float general = -1.0f;
  float pair = -2.0f;
  const bool generalOk = read_real_field(field, general);
  const bool pairOk = read_pair_value(field, pair);
  ASSERT_EQ(pairOk, generalOk) << "[" << field << "]";
  if (generalOk) {
    EXPECT_EQ(std::bit_cast<uint32_t>(pair), std::bit_cast<uint32_t>(general))
        << "[" << field << "]";
  }
}

// Fields as film records write them, and every other form a field may take.
// clang-format off
constexpr std::string_view kFields[] = {
    "  0.000", " -0.123", "999.999", "-99.999", "   .123", "  -.123", "+12.345",  // written
    "  12345", "-12345 ", "      0", "0000001", "9999999", "-999999",  // implied decimals
    "       ", "", "  -0.00", "+1.5   ", "1.", ".5", "-.5", "12.3456",  // other plain forms
    "1234567890123456", "123456789012345", "0.1234567890123456",  // many digits
    "1.5E-03", "1.5d3", "1.5-03", "12e",  // exponents
    "  .  ", "-", "+", "1.2.3", "1 2.3", "abc", " 1.0 x", "\t1.0",  // oddities
    " - .123", "1 2.345", "12a.345", "-12.34 ", "-1-.345", "  --.12",  // near the layout
};
// clang-format on

TEST(ReadPairValue, EveryWrittenFormReadsAsTheGeneralReaderReadsIt) {
  for (std::string_view field : kFields) expect_read_as_real_field(field);
}

TEST(ReadPairValue, RandomFieldsReadAsTheGeneralReaderReadsThem) {
  std::mt19937 random(8);
  const std::string_view alphabet = "0123456789012345678901234567890123456789 .-+ .eEdD";
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<size_t> length(0, 9);
  for (int i = 0; i < 200000; ++i) {
    std::string field(length(random), ' ');
    for (char& c : field) c = alphabet[pick(random)];
    if (i % 2 == 0) {  // the layout film records are written in: 7 columns, point in the 4th
      field.resize(kPairWidth, ' ');
      field[3] = '.';
    }
    expect_read_as_real_field(field);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// A field in the written layout goes to the pair file from its digits, without the float; the
// text must be what the float it reads as gives, for every such field.
void expect_written_as_its_float(const std::string& field) {
  uint32_t thousandths = 0;
  bool negative = false;
  float value = 0;
  ASSERT_TRUE(read_fixed_pair_thousandths(field, thousandths, negative)) << "[" << field << "]";
  ASSERT_TRUE(read_pair_value(field, value));
  std::string text(11, '?');
  put_thousandths_field<11>(thousandths, negative, text.data());
  ASSERT_EQ(text, pair_field(value)) << "[" << field << "]";
}

TEST(PairField, EveryFieldOfTheWrittenLayoutGivesTheTextOfItsFloat) {
  for (int n = -99999; n <= 999999; ++n) {
    char field[16];
    std::snprintf(field, sizeof field, "%7.3f", n / 1000.0);
    expect_written_as_its_float(field);
    if (::testing::Test::HasFatalFailure()) return;
  }
  for (const char* field : {" -0.000", "   .123", "  -.123", "+12.345", "012.345", "-00.001"}) {
    expect_written_as_its_float(field);
  }
}

// One pair line of input: 5 pairs of 7-column fields.
std::string pair_line(int first, int count) {
  std::string line;
  for (int i = first; i < first + count; ++i) {
    char fields[16];
    std::snprintf(fields, sizeof fields, "%7.3f%7.3f", i * 0.01, -0.5 + i * 0.003);
    line += fields;
  }
  return line + "\n";
}

TEST(WriteVol1Pairs, BlocksOfAHundredPairsFromTheirLinesAndOnePairPerLine) {
  testing::ScratchDir dir;
  ScriptedConsole console;
  tabulex::Run run(console);
  // 237 pairs: blocks of 100, 100 and 37 from 20, 20 and 8 lines.
  std::string input;
  std::string expected = "       Time  v1Achn007\n";
  for (int first = 0; first < 237; first += 100) {
    const int count = std::min(100, 237 - first);
    for (int i = first; i < first + count; i += 5)
      input += pair_line(i, std::min(5, first + count - i));
  }
  for (int i = 0; i < 237; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "%11.3f%11.3f\n",
                  static_cast<double>(static_cast<float>(i * 0.01)),
                  static_cast<double>(static_cast<float>(-0.5 + i * 0.003)));
    expected += line;
  }
  write_file("abc.dat", input + "next\n");
  const int lu = nextlu(run);
  int opnErr = -1;
  opnfil(run, lu, "abc.dat", "input", kKontrlInput, opnErr);
  ASSERT_EQ(opnErr, kOpenOk);

  write_vol1_pairs(run, lu, "abc.dat     ", 237, 7, 0);

  EXPECT_EQ(read_file("abc.007"), expected);
  std::string next;
  EXPECT_EQ(run.units.file(lu)->read_line(next), ReadStatus::ok);
  EXPECT_EQ(next, "next");
  EXPECT_NE(
      console.output().find("File abc.007 written with digitized t(i),a(i) pairs for Chn  7\n"),
      std::string::npos)
      << console.output();
}

}  // namespace
}  // namespace tabulex
