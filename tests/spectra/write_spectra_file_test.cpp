/*
 * Checks the writer of a single spectra file: its heading, its rows, the message it puts on the
 * console, and how the run ends when the file fails. The fixture holds the inputs as members,
 * which a test may change before it calls write with the counts to use. Table entries spell out
 * their own position, so a swapped index or a wrong loop limit shows directly in the text. The
 * rounding of dampings to percent is tested apart, without the fixture.
 */
#include "spectra/write_spectra_file.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "formats/spectra_file_layout.h"
#include "spectra/spectra_fixture.h"
#include "spectra/v3_file_builder.h"

namespace tabulex::testing {
namespace {

// A table whose entries say where they stand ("  a21.0007": channel 2, damping 1, period 7).
SpectrumTable coded_table(char letter) {
  SpectrumTable table;
  for (int c = 0; c < 3; ++c) {
    for (int d = 0; d < 5; ++d) {
      // The whole table is filled, 3 by 5 by 100, so a test can choose counts up to these limits.
      // Indexes start at 0 but the texts count from 1: set(1, 0, 6, ...) stores "  a21.0007".
      for (int k = 0; k < 100; ++k) table.set(c, d, k, value_text(letter, c + 1, d + 1, k + 1));
    }
  }
  return table;
}

class WriteSpectraFileTest : public SpectraTest {
 protected:
  void write(std::string_view name, int nChns, int nDamps, int nPrds,
             std::string_view filnam = "abc12345.v3", int ktest = 0) {
    write_spectra_file(run, name, table, nChns, nDamps, dampings, nPrds, periods, staChn, filnam,
                       ktest);
  }

  SpectrumTable table = coded_table('a');
  std::array<float, 5> dampings = {0.02f, 0.05f, 0.1f, 0.2f, 0.3f};
  // The field of a period is 7 wide with 3 decimals: 999.999 just fits, while 999.9996 rounds to
  // 1000.000, needs 8 characters and becomes asterisks. The entries after the sixth are zero.
  std::array<float, 100> periods = {0.05f, 1.0f, 12.5f, 999.999f, 999.9996f, -0.5f};
  // 12 stands before 5 so that columns sorted by number would be noticed.
  std::array<int, 3> staChn = {1, 12, 5};
};

TEST_F(WriteSpectraFileTest, WritesHeadingAndRowsByDampingThenChannel) {
  write("Sa", 3, 2, 6);
  EXPECT_EQ(read_file("abc12345.Sa"),
            lines({"    Prd  Sa02%Ch01  Sa02%Ch12  Sa02%Ch05  Sa05%Ch01  Sa05%Ch12  Sa05%Ch05",
                   "  0.050   a11.0001   a21.0001   a31.0001   a12.0001   a22.0001   a32.0001",
                   "  1.000   a11.0002   a21.0002   a31.0002   a12.0002   a22.0002   a32.0002",
                   " 12.500   a11.0003   a21.0003   a31.0003   a12.0003   a22.0003   a32.0003",
                   "999.999   a11.0004   a21.0004   a31.0004   a12.0004   a22.0004   a32.0004",
                   "*******   a11.0005   a21.0005   a31.0005   a12.0005   a22.0005   a32.0005",
                   " -0.500   a11.0006   a21.0006   a31.0006   a12.0006   a22.0006   a32.0006"}));
  EXPECT_EQ(console.output(),
            " File abc12345.Sa  prepared with  6 columns of Sa spectra data, prds in Col 1.\n");
}

TEST_F(WriteSpectraFileTest, PsvColumnsAreHeadedPsv) {
  // Psv is a letter longer than Sa, so its heading takes one of the two blanks in front and the
  // columns stay 11 wide.
  write("PSV", 1, 2, 1);
  EXPECT_EQ(read_file("abc12345.PSV"),
            lines({"    Prd Psv02%Ch01 Psv05%Ch01", "  0.050   a11.0001   a12.0001"}));
}

TEST_F(WriteSpectraFileTest, FiveDampingsOfThreeChannelsMake172ColumnLines) {
  write("Sd", 3, 5, 2);
  const std::string text = read_file("abc12345.Sd");
  const size_t first = text.find('\n');
  // The period takes 7 columns and each of the 15 values 11: 7 + 15 * 11 = 172. With its newline a
  // line is 173 bytes, which the next check relies on.
  EXPECT_EQ(first, 172u);
  EXPECT_EQ(text.find('\n', first + 1), first + 173);
  EXPECT_TRUE(text.ends_with("   a15.0002   a25.0002   a35.0002\n"));
  EXPECT_NE(console.output().find("prepared with 15 columns of Sd"), std::string::npos);
}

TEST_F(WriteSpectraFileTest, NoPeriodsOrNegativeCountsLeaveTheHeadingAlone) {
  write("Sv", 3, 1, 0);
  EXPECT_EQ(read_file("abc12345.Sv"), "    Prd  Sv02%Ch01  Sv02%Ch12  Sv02%Ch05\n");
  // A negative damping count leaves no columns, so even the column headings are missing and the
  // message reports 0.
  write("Sa", 3, -2, -1);
  EXPECT_EQ(read_file("abc12345.Sa"), "    Prd\n");
  EXPECT_NE(console.output().find("prepared with  0 columns of Sa"), std::string::npos);
}

TEST_F(WriteSpectraFileTest, NamesFilesAfterTheLastPathComponentUncut) {
  write("Sa", 1, 1, 1, "data/abc12345.v3");
  // The dot in the directory name does not start an extension: only the last component, noext, is
  // used, and the output goes to the current directory.
  write("Sv", 1, 1, 1, "sub.dir/noext");
  write("PSV", 1, 1, 1, "averylongrecordname.v3");
  EXPECT_EQ(files(),
            (std::vector<std::string>{"abc12345.Sa", "averylongrecordname.PSV", "noext.Sv"}));
  EXPECT_EQ(console.output(),
            lines({" File abc12345.Sa  prepared with  1 columns of Sa spectra data, prds in Col 1.",
                   " File noext.Sv     prepared with  1 columns of Sv spectra data, prds in Col 1.",
                   " File averylongrecordname.PSV prepared with  1 columns of PSV spectra data, "
                   "prds in Col 1."}));
}

TEST_F(WriteSpectraFileTest, ChannelNumbersOutside0To99ShowAsterisks) {
  // The number is printed with two digits: 100 is too wide, and -1 would need its sign as well as
  // two digits.
  staChn = {100, -1, 99};
  write("Sa", 3, 1, 0);
  EXPECT_EQ(read_file("abc12345.Sa"), "    Prd  Sa02%Ch**  Sa02%Ch**  Sa02%Ch99\n");
}

TEST_F(WriteSpectraFileTest, TracesAtKtest1) {
  write("Sa", 1, 2, 1, "abc12345.v3", 1);
  EXPECT_EQ(console.output(),
            lines({">>In write_spectra_file, for Sa", "idmp,colHdr= 1   Sa02%Ch",
                   "idmp,colHdr= 2   Sa05%Ch",
                   " File abc12345.Sa  prepared with  2 columns of Sa spectra data, prds in Col 1.",
                   "<<Lv write_spectra_file for Sa"}));
}

TEST_F(WriteSpectraFileTest, KeepsOneUnitForEveryFile) {
  write("Sa", 1, 1, 1);
  // The unit number is reserved at the first file and used again, so the second write must not
  // move luNext. Between files the unit is closed.
  const int lu = run.keptUnits.at("spectra file");
  const int next = run.luNext;
  write("Sv", 1, 1, 1);
  EXPECT_EQ(run.keptUnits.at("spectra file"), lu);
  EXPECT_EQ(run.luNext, next);
  EXPECT_FALSE(run.units.is_open(lu));
}

TEST_F(WriteSpectraFileTest, FileThatCannotBeOpenedEndsTheRun) {
  // A directory that already has the output's name makes the open fail.
  std::filesystem::create_directory("abc12345.Sa");
  auto stop = stop_of([&] { write("Sa", 1, 1, 1); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->status(), 1);
  EXPECT_TRUE(log().ends_with("*Couldnt open spectra file: abc12345.Sa\n")) << log();
}

TEST_F(WriteSpectraFileTest, FileThatCannotBeWrittenEndsTheRun) {
  // /dev/full can be opened, but writing to it fails for lack of space, so the error comes after a
  // successful open.
  std::filesystem::create_symlink("/dev/full", "abc12345.Sa");
  auto stop = stop_of([&] { write("Sa", 3, 5, 100); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->status(), 1);
  EXPECT_EQ(log(), "*Couldnt write spectra file: abc12345.Sa\n");
  // The success message must not appear once a write has failed.
  EXPECT_EQ(console.output().find(" File "), std::string::npos);
}

struct PercentCase {
  float damping;
  std::string percent;
};

TEST(DampingPercent, WholePartOfPercentPlusFourTenthsInSinglePrecision) {
  // The percent is 100 times the damping plus 0.4, cut to a whole number: 0.005 gives 0.9 and so
  // 00, while 0.006 gives 1.0 and so 01. Results at such an edge depend on single precision. 0.996
  // reaches 100 and -0.02 gives -1.6; neither fits two digits, so both show asterisks.
  const PercentCase cases[] = {
      {0.05f, "05"},   {0.02f, "02"},  {0.1f, "10"},   {0.2f, "20"}, {0.005f, "00"},
      {0.006f, "01"},  {0.096f, "10"}, {0.996f, "**"}, {0.0f, "00"}, {0.99f, "99"},
      {-0.004f, "00"}, {-0.02f, "**"}, {1.5f, "**"},
  };
  for (const PercentCase& c : cases) {
    EXPECT_EQ(damping_percent(c.damping), c.percent) << c.damping;
  }
}

}  // namespace
}  // namespace tabulex::testing
