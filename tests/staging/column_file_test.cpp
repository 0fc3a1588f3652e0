#include "staging/column_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/console.h"
#include "support/stop.h"
#include "test_support/failing_writes.h"
#include "test_support/scratch_dir.h"
#include "test_support/scripted_console.h"

namespace tabulex {
namespace {

using testing::read_file;
using testing::write_file;

// The value text of channel `c`, row `k`: widths vary so that some are cut and some padded.
std::string value_text(int c, int k) {
  const std::string digits = std::to_string(k * (c + 1));
  switch ((k + c) % 4) {
    case 0:
      return std::string(10 - std::min<size_t>(10, digits.size()), ' ') + digits;  // exact
    case 1:
      return digits;  // short: padded
    case 2:
      return "  " + digits + "-long-text";  // long: cut
    default:
      return "";
  }
}

// Row k of the column file after its time text.
std::string expected_row(const std::string& time, int k, int nChns, size_t width) {
  std::string row = time + ' ';
  for (int c = 0; c < nChns; ++c) {
    std::string value = value_text(c, k);
    value.resize(width, ' ');
    row += ' ' + value;
  }
  return row + "\n";
}

// Row k of a 3-decimal column file as a plain loop writes it.
std::string expected_row(int k, float dt, int nChns, size_t width) {
  char time[64];
  const int n =
      std::snprintf(time, sizeof time, "%8.3f", static_cast<double>(static_cast<float>(k) * dt));
  return expected_row(n > 8 ? std::string(8, '*') : std::string(time), k, nChns, width);
}

class WriteColsTest : public ::testing::Test {
 protected:
  // Adds to the input a section of `npts` value texts of position `c`, one to a line in fields of
  // `width` (a shorter text is a short line, a longer one has characters past its field).
  void add_channel(int c, int npts, size_t width = 10) {
    StagedSection section;
    section.offset = content.size();
    section.npts = npts;
    section.nperline = 1;
    section.width = static_cast<int>(width);
    for (int k = 0; k < npts; ++k) content += value_text(c, k) + "\n";
    sections.push_back(section);
  }
  // The input the sections were added to, opened as the scan reads it.
  TextFile& input() {
    write_file("in.dat", content + "next\n");
    int status = -1;
    in = TextFile::open("in.dat", OpenMode::read, status);
    return *in;
  }
  void clear() {
    content.clear();
    sections.clear();
  }

  testing::ScratchDir dir;
  ScriptedConsole console;
  tabulex::Run run{console};
  std::string content;
  std::vector<StagedSection> sections;
  std::unique_ptr<TextFile> in;
};

TEST_F(WriteColsTest, RowsOfEveryChannelSideBySideAcrossManyBlocks) {
  // Channel numbers out of order: the columns follow the order of staChn.
  const std::vector<int> staChn = {7, 2, 30};
  const int npts = 8000;
  for (int c = 0; c < 3; ++c) add_channel(c, npts);
  const float dt = 0.005f;

  write_cols(run, input(), "abc.dat     ", "A", 3, staChn, sections, {dt}, 10, 0);

  std::string expected = "    Time     A_ch007    A_ch002    A_ch030\n";
  for (int k = 0; k < npts; ++k) expected += expected_row(k, dt, 3, 10);
  EXPECT_EQ(read_file("abc.acc"), expected);
  EXPECT_NE(console.output().find(
                "File abc.acc written with  3 columns of accel data, and time in Col 1."),
            std::string::npos);
}

// Three kinds of one record over many blocks, one channel shorter than the other.
class WriteColsTogetherTest : public WriteColsTest {
 protected:
  static constexpr std::string_view kKinds[] = {"A", "V", "D"};
  static constexpr std::string_view kFiles[] = {"abc.acc", "abc.vel", "abc.dis"};

  void SetUp() override {
    for (size_t k = 0; k < 3; ++k) {
      add_channel(static_cast<int>(k), 30000);
      add_channel(static_cast<int>(k) + 1, 29000);
      kinds.push_back(sections);
      sections.clear();
    }
    input();
  }
  std::vector<ColumnFilePlan> plans() const {
    std::vector<ColumnFilePlan> all;
    for (size_t k = 0; k < 3; ++k) all.push_back({kKinds[k], 2, staChn, kinds[k], time, 10});
    return all;
  }
  void write_one_after_another() {
    for (const ColumnFilePlan& plan : plans()) {
      write_cols(run, *in, "abc.dat", plan.avd, 2, staChn, plan.sections, time, 10, 0);
    }
  }

  std::vector<std::vector<StagedSection>> kinds;
  const std::vector<int> staChn = {4, 9};
  const TimeColumn time{0.01f};
};

TEST_F(WriteColsTogetherTest, FilesAndMessagesAreThoseWrittenOneAfterAnother) {
  write_one_after_another();
  std::vector<std::string> expected;
  for (std::string_view file : kFiles) expected.push_back(read_file(std::string(file)));
  const std::string expectedOutput = console.output();
  for (std::string_view file : kFiles) std::filesystem::remove(file);

  ScriptedConsole together;
  tabulex::Run second{together};
  write_cols_together(second, *in, "abc.dat", plans());
  for (size_t k = 0; k < 3; ++k) EXPECT_TRUE(read_file(std::string(kFiles[k])) == expected[k]);
  EXPECT_EQ(together.output(), expectedOutput);
  EXPECT_NE(expectedOutput.find("*Channel 9 has 29000 values"), std::string::npos);
}

// Failures end the run as they would one file after another: the files before are finished,
// the failed one and those after it are gone.
TEST_F(WriteColsTogetherTest, AFailureKeepsTheFilesBeforeItAndRemovesTheRest) {
  struct Case {
    std::string failing;
    bool opens;  // the failing file opens, and its writes fail
    std::string stop;
    size_t kept;  // of kFiles, from the first
  };
  const Case cases[] = {
      {"abc.acc", true, "*Error writing column file abc.acc; Stop", 0},
      {"abc.vel", true, "*Error writing column file abc.vel; Stop", 1},
      {"abc.dis", false, "*Couldnt open column file abc.dis; Stop", 2},
  };
  write_one_after_another();
  std::vector<std::string> complete;
  for (std::string_view file : kFiles) complete.push_back(read_file(std::string(file)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    for (std::string_view file : kFiles) std::filesystem::remove(file);
    if (!c.opens) std::filesystem::create_directory(c.failing);
    testing::FailingWrites files(c.failing);
    ScriptedConsole console2;
    tabulex::Run failing{console2};
    failing.files = &files;
    try {
      write_cols_together(failing, *in, "abc.dat", plans());
      ADD_FAILURE() << "no stop";
    } catch (const Stop& stop) {
      EXPECT_EQ(stop.message(), c.stop);
    }
    for (size_t k = 0; k < 3; ++k) {
      if (k < c.kept) {
        EXPECT_TRUE(read_file(std::string(kFiles[k])) == complete[k]) << kFiles[k];
      } else if (kFiles[k] != c.failing || c.opens) {
        EXPECT_FALSE(std::filesystem::exists(kFiles[k])) << kFiles[k];
      }
    }
    std::filesystem::remove(c.failing);
  }
}

TEST_F(WriteColsTest, ValueWidthsOfEveryCopyRoutineAndBeyond) {
  for (size_t width : {1u, 7u, 16u, 17u, 25u}) {
    clear();
    add_channel(0, 300, width);
    add_channel(1, 300, width);
    write_cols(run, input(), "w.dat", "A", 2, {1, 2}, sections, {0.01f}, static_cast<int>(width),
               0);
    std::string expected = "    Time     A_ch001    A_ch002\n";
    for (int k = 0; k < 300; ++k) expected += expected_row(k, 0.01f, 2, width);
    EXPECT_EQ(read_file("w.acc"), expected) << width;
  }
}

// The time column follows the decimals the interval's field needs: whole milliseconds keep the
// 3-decimal column byte for byte, finer intervals widen it (at most 6 decimals) and count exact
// steps, so no time drifts.
TEST_F(WriteColsTest, TimeColumnCarriesTheDecimalsOfTheIntervalField) {
  struct Case {
    std::string field;  // the real header field of the interval
    float divisor;      // 1000 when it is in thousandths of a second
    int decimals;
    std::vector<std::string> times;  // of rows 0 to 3; empty: as the 3-decimal column has them
    std::string lastTime;            // of row 7999
  };
  const Case cases[] = {
      {"    0.0025", 1, 4, {"   0.0000", "   0.0025", "   0.0050", "   0.0075"}, "  19.9975"},
      {"       2.5", 1000, 4, {"   0.0000", "   0.0025", "   0.0050", "   0.0075"}, "  19.9975"},
      {"   2.5E-03", 1, 4, {"   0.0000", "   0.0025", "   0.0050", "   0.0075"}, "  19.9975"},
      {"  0.000125",
       1,
       6,
       {"   0.000000", "   0.000125", "   0.000250", "   0.000375"},
       "   0.999875"},
      // More decimals than 6: each time is rounded to 6, from the exact multiple.
      {"0.00012345",
       1,
       6,
       {"   0.000000", "   0.000123", "   0.000247", "   0.000370"},
       "   0.987477"},
      {"     0.005", 1, 3, {}, ""},
      {"     0.010", 1, 3, {}, ""},
      {"      0.02", 1, 3, {}, ""},
      {"       5.0", 1000, 3, {}, ""},
      {"    20.000", 1000, 3, {}, ""},
  };
  const int npts = 8000;
  for (const Case& c : cases) {
    double value = 0;
    std::sscanf(c.field.c_str(), "%lf", &value);
    const float dt = static_cast<float>(value) / c.divisor;
    const TimeColumn time = time_column(dt, c.field, c.divisor);
    EXPECT_EQ(time.decimals, c.decimals) << c.field;
    clear();
    add_channel(0, npts);
    write_cols(run, input(), "t.dat", "A", 1, {1}, sections, time, 10, 0);
    const std::string columnFile = read_file("t.acc");
    if (c.times.empty()) {
      std::string expected = "    Time     A_ch001\n";
      for (int k = 0; k < npts; ++k) expected += expected_row(k, dt, 1, 10);
      EXPECT_EQ(columnFile, expected) << c.field;
      continue;
    }
    const std::string pad(static_cast<size_t>(c.decimals - 3), ' ');
    std::string expected = pad + "    Time     A_ch001\n";
    for (int k = 0; k < 4; ++k) expected += expected_row(c.times[k], k, 1, 10);
    EXPECT_EQ(columnFile.substr(0, expected.size()), expected) << c.field;
    const std::string last = expected_row(c.lastTime, npts - 1, 1, 10);
    EXPECT_EQ(columnFile.substr(columnFile.size() - last.size()), last) << c.field;
  }
}

}  // namespace
}  // namespace tabulex
