#include "formats/fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "test_support/scratch_dir.h"

namespace tabulex {
namespace {

using testing::write_file;

// A row's expectation: the value the written form reads as, or nullopt for a refusal.
constexpr std::nullopt_t kRefused = std::nullopt;

struct IntRow {
  std::string_view field;
  std::optional<int> value;
};

struct RealRow {
  std::string_view field;
  std::optional<float> value;
};

void expect_int(const IntRow& row) {
  int value = -7;
  const bool read = read_int_field(row.field, value);
  EXPECT_EQ(read, row.value.has_value()) << "[" << row.field << "]";
  if (read && row.value) {
    EXPECT_EQ(value, *row.value) << "[" << row.field << "]";
  }
}

void expect_real(const RealRow& row) {
  float value = -7.0f;
  const bool read = read_real_field(row.field, value);
  EXPECT_EQ(read, row.value.has_value()) << "[" << row.field << "]";
  if (read && row.value) {
    EXPECT_EQ(value, *row.value) << "[" << row.field << "]";
  }
}

TEST(IntField, WrittenFormsOfFiveColumns) {
  // clang-format off
  const IntRow rows[] = {
      {"   12", 12},
      {"12   ", 12},  // blanks are ignored, not read as zeros
      {" 1 2 ", 12},
      {"00012", 12},
      {"-1234", -1234},
      {"+  12", 12},
      {"-   7", -7},
      {"99999", 99999},
      {"-9999", -9999},
      {"     ", 0},
      {"", 0},  // columns past the end of a short line
      {"    -", 0},  // a lone sign reads as a blank field
      {"  1.0", kRefused},
      {"1 2.3", kRefused},
      {"  1e2", kRefused},
      {"  1d2", kRefused},
      {" 12a ", kRefused},
      {"  abc", kRefused},
      {"1-2  ", kRefused},
      {"  --1", kRefused},
      {" +-1 ", kRefused},
      {"  1,2", kRefused},
      {" \t12", kRefused},  // a tab is not a blank
  };
  // clang-format on
  for (const IntRow& row : rows) expect_int(row);
}

// A field handed in whole, wider than the layout's five columns, reads while it fits an int.
TEST(IntField, OverflowOfAnInt) {
  const IntRow rows[] = {
      {"2147483647", std::numeric_limits<int>::max()},
      {"-2147483647", -std::numeric_limits<int>::max()},
      {"-2147483648", std::numeric_limits<int>::min()},
      {"2147483648", kRefused},
      {"-2147483649", kRefused},
      {"99999999999999999999", kRefused},  // beyond any integer type
  };
  for (const IntRow& row : rows) expect_int(row);
}

TEST(RealField, WrittenFormsOfTenColumns) {
  const RealRow rows[] = {
      {"     1.500", 1.5f},
      {"-.5", -0.5f},
      {"+1.", 1.0f},
      {"1 2.3", 12.3f},  // blanks inside are ignored
      {"     -12.5", -12.5f},
      {"   +0.001 ", 0.001f},
      {"    1.2345", 1.2345f},  // a point written overrides the three decimals
      {"-     1.5 ", -1.5f},
      // Without a point the last three digits are decimals.
      {"      5000", 5.0f},
      {"5000      ", 5.0f},
      {"  5 0 0 0 ", 5.0f},
      {"     -5000", -5.0f},
      {"         5", 0.005f},
      {"        10", 0.01f},
      {"       10.", 10.0f},
      {"9999999999", 9999999.999f},
      // Blanks only.
      {"          ", 0.0f},
      {"", 0.0f},
      {"    .     ", 0.0f},  // a lone point or sign reads as a blank field
      {"    -     ", 0.0f},
      // Exponents after E or D in either case, or after a sign alone.
      {"   1.5E-03", 0.0015f},
      {"   1.5e-03", 0.0015f},
      {"   1.5D-03", 0.0015f},
      {"    1.5d-3", 0.0015f},
      {"     1.5E3", 1500.0f},
      {"    1.5d+3", 1500.0f},
      {"    1.5-03", 0.0015f},
      {"     1.5+3", 1500.0f},
      {"    -1.5-3", -0.0015f},
      {"     +.5e1", 5.0f},
      {"  1.5 E -3", 0.0015f},
      {"      15E2", 1.5f},  // implied decimals and an exponent
      {"      15+2", 1.5f},
      // Overflow and underflow of a float.
      {"    3.4E38", 3.4e38f},
      {"    1.0E39", kRefused},
      {"   -1.0d39", kRefused},
      {"     1e-50", 0.0f},
      // Letters and malformed numbers.
      {"       abc", kRefused},
      {"      1.5x", kRefused},
      {"      x1.5", kRefused},
      {"    1.5e3x", kRefused},
      {"       1,5", kRefused},
      {"       NaN", kRefused},
      {"       inf", kRefused},
      {"     0x1p3", kRefused},
      {"     1.2.3", kRefused},
      {"    1.5\t  ", kRefused},
      {"        1e", kRefused},
      {"       1e+", kRefused},
      {"      1.5-", kRefused},
      {"    1e--3 ", kRefused},
      {"   1.5e3.0", kRefused},
      {"   1.5e3e1", kRefused},
      {"        e5", kRefused},
      {"       .e5", kRefused},
      {"      --1.", kRefused},
      // Two signs before an exponent: the reader used to take the second as the exponent's.
      {"   1.5e+-3", kRefused},
      {"    1.5+-3", kRefused},
  };
  for (const RealRow& row : rows) expect_real(row);
}

// A real field handed in whole, wider than the layout's ten columns, past the range of a double.
TEST(RealField, BeyondTheRangeOfADouble) {
  // clang-format off
  const RealRow rows[] = {
      {"1e400", kRefused},
      {"-1e400", kRefused},
      {"1e-400", 0.0f},
      {"0.0001e-320", 0.0f},
      {"0e999999", 0.0f},
      {"1e-2147483648", 0.0f},  // the lowest int as exponent, less the implied decimals
      {"1e99999999999", kRefused},  // an exponent beyond an int
  };
  // clang-format on
  for (const RealRow& row : rows) expect_real(row);
}

// Film pairs stand ten fields of 7 columns to a line and are read as real fields: each row is
// cut out of a line of such fields.
// The decimal places a real field's number needs, in every written form the reader takes.
TEST(RealField, DecimalsTheNumberNeeds) {
  const std::pair<std::string_view, int> cases[] = {
      {"    0.0025", 4}, {"   -0.0025", 4},  {"    0.0050", 3},
      {"     2.000", 0}, {"   2.5E-03", 4},  {"    2.5d-3", 4},
      {"    2.5-03", 4}, {"    25E-04", 7},  // implied thousandths too
      {"        25", 3},                     // 25 implied thousandths
      {"      2500", 1}, {"   0.25E+2", 0},  {"   1.25E+1", 1},
      {" 0. 00 25", 4},  {"0.00012345", 8},  {"      0.00", 0},
      {"          ", 0}, {"      1.2x", -1},
  };
  for (const auto& [field, decimals] : cases) {
    EXPECT_EQ(real_field_decimals(field), decimals) << field;
  }
}

TEST(PairField, WrittenFormsOfSevenColumnsCutFromTheirLine) {
  // clang-format off
  const RealRow rows[] = {
      {"  0.000", 0.0f},
      {" -0.123", -0.123f},
      {"999.999", 999.999f},
      {"   .123", 0.123f},
      {"  -.5  ", -0.5f},
      {"+12.345", 12.345f},
      {"  12345", 12.345f},
      {"-12345 ", -12.345f},
      {"9999999", 9999.999f},
      {"       ", 0.0f},
      {"1 2.345", 12.345f},
      {"1.5-03 ", 0.0015f},
      {"1.5d-3 ", 0.0015f},
      {" 1.5E+2", 150.0f},
      {"1.0E39 ", kRefused},
      {"12a.345", kRefused},
      {"-1-.345", kRefused},
      {"  --.12", kRefused},
      {" 1.2.3 ", kRefused},
  };
  // clang-format on
  std::string line;
  for (const RealRow& row : rows) {
    ASSERT_EQ(row.field.size(), size_t{kPairWidth}) << "[" << row.field << "]";
    line += row.field;
  }
  for (size_t k = 0; k < std::size(rows); ++k) {
    expect_real({field_at(line, k, kPairWidth), rows[k].value});
    EXPECT_EQ(field_at(line, k, kPairWidth), rows[k].field);
  }
}

TEST(FieldAt, TheColumnsOfAFieldOrWhatOfThemTheLineHas) {
  struct Row {
    std::string_view line;
    size_t index;
    size_t width;
    std::string_view field;
  };
  const Row rows[] = {
      {"abcdefghij", 0, 5, "abcde"},
      {"abcdefghij", 1, 5, "fghij"},
      {"abcdefghij", 2, 5, ""},
      {"abcdefg", 1, 5, "fg"},
      {"abcdefg", 0, 10, "abcdefg"},
      {"", 0, 10, ""},
      {"123456789012345678901", 2, 7, "5678901"},
      {"123456789012345678901", 3, 7, ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(field_at(row.line, row.index, row.width), row.field)
        << "[" << row.line << "] " << row.index << " of " << row.width;
  }
}

TEST(LinesFor, WholeLinesAndAtLeastOne) {
  struct Row {
    int count;
    int per_line;
    int lines;
  };
  // clang-format off
  const Row rows[] = {
      {-3, 8, 1},
      {0, 16, 1},
      {1, 16, 1},
      {16, 16, 1},
      {17, 16, 2},
      {100, 16, 7},  // the integer header
      {50, 8, 7},  // real headers
      {100, 8, 13},
      {12 * 2, 10, 3},  // 12 film pairs
  };
  // clang-format on
  for (const Row& row : rows) {
    EXPECT_EQ(lines_for(row.count, row.per_line), row.lines) << row.count << " by " << row.per_line;
  }
}

std::string in_80_columns(std::string line) {
  line.resize(kTextWidth, ' ');
  return line;
}

// Opens `text` written to a file; the scratch directory must outlive the file.
std::unique_ptr<TextFile> file_of(const std::string& text) {
  write_file("fields.txt", text);
  int status = 0;
  return TextFile::open("fields.txt", OpenMode::read, status);
}

TEST(ReadTextLine, EightyColumnsWhateverTheLineHolds) {
  struct Row {
    std::string written;
    std::string line;
  };
  const std::string x80(80, 'x');
  const Row rows[] = {
      {"abc\n", "abc" + std::string(77, ' ')},
      {"\n", std::string(80, ' ')},
      {"abc\r\n", "abc" + std::string(77, ' ')},
      {"abc", "abc" + std::string(77, ' ')},  // a last line without its line end
      {x80 + "\n", x80},
      {x80 + "past column 80\n", x80},
      {"  lead  \n", "  lead" + std::string(74, ' ')},
  };
  testing::ScratchDir dir;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.written);
    const bool ended = row.written.back() == '\n';
    auto in = file_of(ended ? row.written + "next\n" : row.written);
    ASSERT_NE(in, nullptr);
    std::string line;
    ASSERT_EQ(read_text_line(*in, line), ReadStatus::ok);
    EXPECT_EQ(line, row.line);
    // The line after it is read next, or the end of the file.
    if (ended) {
      ASSERT_EQ(read_text_line(*in, line), ReadStatus::ok);
      EXPECT_EQ(line, in_80_columns("next"));
    }
    EXPECT_EQ(read_text_line(*in, line), ReadStatus::end_of_file);
  }
  auto empty = file_of("");
  ASSERT_NE(empty, nullptr);
  std::string line;
  EXPECT_EQ(read_text_line(*empty, line), ReadStatus::end_of_file);
}

// A list file, the count asked for, and what comes of it: the status, the values, and the line
// the file is left at (empty when it is at its end).
template <typename T>
struct ListRow {
  std::string written;
  int count;
  ListStatus status;
  std::vector<T> values;  // the value at a refused field is not looked at
  std::string next;
};

// The values read, but for those of refused fields (marked by `refused` in the expectation).
template <typename T>
void expect_values(const std::vector<T>& values, const std::vector<T>& expected, T refused) {
  ASSERT_LE(expected.size(), values.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    if (expected[i] != refused) {
      EXPECT_EQ(values[i], expected[i]) << "value " << i;
    }
  }
}

std::string ints_line(int first, int count) {
  std::string line;
  for (int i = first; i < first + count; ++i) {
    std::string field = std::to_string(i);
    line += std::string(kIntWidth - field.size(), ' ') + field;
  }
  return line + "\n";
}

std::vector<int> one_to(int n) {
  std::vector<int> values;
  for (int i = 1; i <= n; ++i) values.push_back(i);
  return values;
}

// What is left of the file after the list: its next line, or "" at its end.
std::string rest_line(TextFile& in) {
  std::string line;
  return in.read_line(line) == ReadStatus::ok ? line : std::string();
}

TEST(ReadIntList, SixteenFieldsToALineAndTheLinesReadWhole) {
  constexpr int kSentinel = -77777;
  const std::vector<ListRow<int>> rows = {
      {ints_line(1, 16) + ints_line(17, 2) + "next\n", 18, ListStatus::ok, one_to(18), "next"},
      {ints_line(1, 16) + "next\n", 16, ListStatus::ok, one_to(16), "next"},
      {ints_line(1, 16) + "   17 past 16 fields\nnext\n", 17, ListStatus::ok, one_to(17), "next"},
      {"    1    2\nnext\n", 3, ListStatus::ok, {1, 2, 0}, "next"},  // missing columns are blank
      {"skipped\nnext\n", 0, ListStatus::ok, {}, "next"},
      {"skipped\nnext\n", -1, ListStatus::ok, {}, "next"},
      {"    1  x      3\nnext\n", 3, ListStatus::bad_field, {1, kSentinel, 3}, "next"},
      {"  1.0    2\nnext\n", 2, ListStatus::bad_field, {kSentinel, 2}, "next"},
      {ints_line(1, 16), 17, ListStatus::end_of_file, one_to(16), ""},
      {"", 1, ListStatus::end_of_file, {}, ""},
  };
  testing::ScratchDir dir;
  for (const ListRow<int>& row : rows) {
    SCOPED_TRACE(row.written);
    auto in = file_of(row.written);
    ASSERT_NE(in, nullptr);
    // Room for the list and a sentinel past it, which must stay untouched.
    std::vector<int> values(size_t(std::max(row.count, 0)) + 1, kSentinel);
    EXPECT_EQ(read_int_list(*in, row.count, values.data()), row.status);
    EXPECT_EQ(values.back(), kSentinel);
    expect_values(values, row.values, kSentinel);
    if (row.status == ListStatus::end_of_file) continue;
    EXPECT_EQ(rest_line(*in), row.next);
  }
}

TEST(ReadRealList, EightFieldsToALineKeptAsRead) {
  constexpr float kSentinel = -77777.0f;
  const std::string full = std::string("     1.000") + "         2" + "    3.0E-1" + "     -.5e1" +
                           "         5" + "         6" + "         7" + "         8\n";
  const std::vector<ListRow<float>> rows = {
      {full + "       9.5\nnext\n",
       9,
       ListStatus::ok,
       {1.0f, 0.002f, 0.3f, -5.0f, 0.005f, 0.006f, 0.007f, 0.008f, 9.5f},
       "next"},
      {"       1.5\nnext\n", 2, ListStatus::ok, {1.5f, 0.0f}, "next"},
      {"skipped\nnext\n", 0, ListStatus::ok, {}, "next"},
      {"       1.5       abc       2.5\nnext\n",
       3,
       ListStatus::bad_field,
       {1.5f, kSentinel, 2.5f},
       "next"},
      {full, 9, ListStatus::end_of_file, {1.0f, 0.002f, 0.3f, -5.0f}, ""},
  };
  testing::ScratchDir dir;
  for (const ListRow<float>& row : rows) {
    SCOPED_TRACE(row.written);
    auto in = file_of(row.written);
    ASSERT_NE(in, nullptr);
    // Room for the list and a sentinel past it, which must stay untouched.
    std::vector<float> values(size_t(std::max(row.count, 0)) + 1, kSentinel);
    std::vector<std::string> lines;
    EXPECT_EQ(read_real_list(*in, row.count, values.data(), &lines), row.status);
    EXPECT_EQ(values.back(), kSentinel);
    expect_values(values, row.values, kSentinel);
    if (row.status == ListStatus::end_of_file) continue;
    // The lines come back as read, in 80 columns.
    std::string expected = row.written.substr(0, row.written.rfind("next\n"));
    ASSERT_EQ(lines.size(), size_t(lines_for(row.count, kRealsPerLine)));
    for (const std::string& line : lines) {
      const size_t end = expected.find('\n');
      EXPECT_EQ(line, in_80_columns(expected.substr(0, end)));
      expected.erase(0, end + 1);
    }
    EXPECT_EQ(rest_line(*in), row.next);
  }
}

}  // namespace
}  // namespace tabulex
