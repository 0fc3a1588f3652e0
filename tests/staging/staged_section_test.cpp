#include "staging/staged_section.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/console.h"
#include "support/nextlu.h"
#include "support/opnfil.h"
#include "support/stop.h"
#include "test_support/scratch_dir.h"
#include "test_support/scripted_console.h"

namespace tabulex {
namespace {

using testing::write_file;

// Values of width 10 numbered from 1: "    1.000", ..., each in 10 columns.
std::string value10(int n) {
  std::string text = std::to_string(n) + ".000";
  return std::string(10 - text.size(), ' ') + text;
}

// `npts` values of width 10, `perLine` to a line, then the line "next".
std::string section10(int npts, int perLine) {
  std::string input;
  for (int n = 1; n <= npts; ++n) {
    input += value10(n);
    if (n % perLine == 0 || n == npts) input += "\n";
  }
  return input + "next\n";
}

// The value texts those values give, each followed by LF.
std::string staged10(int npts) {
  std::string staged;
  for (int n = 1; n <= npts; ++n) staged += value10(n) + "\n";
  return staged;
}

class StagedSectionTest : public ::testing::Test {
 protected:
  // Opens `content` as the input file on a unit of its own.
  void open_input(const std::string& content) {
    write_file("in.dat", content);
    lu = nextlu(run);
    int opnErr = -1;
    opnfil(run, lu, "in.dat", "input", kKontrlInput, opnErr);
    ASSERT_EQ(opnErr, kOpenOk);
  }

  StagedSection stage(std::string_view avd, int npts, int nperline, int width, int Chn = 1,
                      int ktest = 0, int impliedDecimals = 0) {
    const std::string w = std::to_string(width);
    return stage_section_values(run, avd, lu, npts, nperline, Chn,
                                "(" + std::to_string(nperline) + "a" + w + ")", "(a" + w + ")",
                                ktest, impliedDecimals);
  }

  // The value texts of `section` as the column assembly takes them from the input, each
  // followed by LF.
  std::string taken(const StagedSection& section) {
    StagedLines lines(run.units.file(lu)->data(), section);
    std::string texts;
    for (StagedLine line = lines.next(); line.nFields != 0; line = lines.next()) {
      if (line.fields == nullptr) {
        texts += line.texts;
        continue;
      }
      for (int k = 0; k < line.nFields; ++k) {
        texts.append(line.fields + static_cast<size_t>(k * section.width),
                     static_cast<size_t>(section.width));
        texts += '\n';
      }
    }
    return texts;
  }

  std::string next_input_line() {
    std::string line;
    EXPECT_EQ(run.units.file(lu)->read_line(line), ReadStatus::ok);
    return line;
  }

  // Checks that the run ended with `message` through the fatal error report.
  void expect_fatal_report(std::string_view message) {
    const std::string out = console.output();
    const size_t at = out.find(message);
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_NE(out.find("*Terminating*", at), std::string::npos) << out;
  }

  testing::ScratchDir dir;
  ScriptedConsole console;
  tabulex::Run run{console};
  int lu = -1;
};

TEST(ChnTmpfileName, SectionLabelIsTheKindAndThreeDigitChannel) {
  struct Case {
    std::string_view avd;
    int Chn;
    std::string_view name;
  };
  const Case cases[] = {
      {"V0", 1, "V0_chn.001"},
      {"A1", 12, "A1_chn.012"},
      {"A", 1, "A_chn.001"},
      {"V", 999, "V_chn.999"},
      {"D", 0, "D_chn.000"},
      {"A ", 7, "A_chn.007"},
      {"a", 1, ""},
      {"X", 1, ""},
      {"", 1, ""},
      {" A", 1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(chn_tmpfile_name(c.avd, c.Chn), c.name) << c.avd;
}

TEST_F(StagedSectionTest, SectionsOfAnyLengthTakeTheirLinesAndLeaveTheInputAfterThem) {
  struct Case {
    int npts;
    int nperline;
  };
  const Case cases[] = {{17, 8}, {16, 8}, {1, 8}, {8, 8}, {5, 1}, {99999, 8}};
  for (const Case& c : cases) {
    open_input("header\n" + section10(c.npts, c.nperline));
    next_input_line();
    const StagedSection section = stage("A", c.npts, c.nperline, 10);
    EXPECT_EQ(section.offset, 7u);
    EXPECT_EQ(section.stride, c.npts > c.nperline ? 10u * c.nperline + 1 : 0u) << c.npts;
    EXPECT_EQ(taken(section), staged10(c.npts)) << c.npts << " at " << c.nperline;
    EXPECT_EQ(next_input_line(), "next") << c.npts << " at " << c.nperline;
    run.units.close(lu);
  }
  EXPECT_EQ(console.output(), "");
}

// Numbers are copied as they stand; a field that is no number is NaN, and a number that other
// readers would take otherwise is written as the number it means.
TEST_F(StagedSectionTest, FieldsAreCopiedNaNOrTheNumberTheyMean) {
  struct Case {
    std::string_view input;  // one data line
    int npts;
    int nperline;
    int width;
    int impliedDecimals;
    std::string_view staged;
    int widest;
  };
  const Case cases[] = {
      {"    -0.123  1.5E-03 ", 2, 2, 10, 0, "    -0.123\n  1.5E-03 \n", 10},
      // a field wider than 15 columns is carried whole
      {"    1234567890123456", 1, 1, 20, 0, "    1234567890123456\n", 20},
      // a short line gives NaN for the fields it lacks
      {"    1.000", 3, 3, 10, 0, "    1.000 \n       NaN\n       NaN\n", 10},
      {"", 2, 2, 5, 0, "  NaN\n  NaN\n", 5},
      // a line is read in full, past column 80
      {"aaaaaaaaaabbbbbbbbbbccccccccccddddddddddeeeeeeeeeeffffffffffgggggggggghhhhhhhhhh"
       "iiiiiiiiii    1.5E+3",
       10, 10, 10, 0,
       "       NaN\n       NaN\n       NaN\n       NaN\n       NaN\n       NaN\n       NaN\n"
       "       NaN\n       NaN\n    1.5E+3\n",
       10},
      // characters beyond the line's fields are not looked at
      {"  1  2  3  4", 2, 2, 3, 0, "  1\n  2\n", 3},
      // a field narrower than NaN widens for it
      {" 1 x", 2, 2, 2, 0, " 1\nNaN\n", 3},
      // exponents with D or a sign alone, digits without the point the format implies
      {"    1.5D+3    1.5-03  1.5d-003", 3, 3, 10, 0, "      1500\n    0.0015\n    0.0015\n", 10},
      {"      1234     1.234   -1234.5     -1234", 4, 4, 10, 3,
       "     1.234\n     1.234\n   -1234.5\n    -1.234\n", 10},
      {"   1234567", 1, 1, 10, 0, "   1234567\n", 10},
      // E notation where fixed point does not fit; a wider text widens the column
      {"  1.25D-20 1.5+300", 2, 2, 10, 0, "  1.25e-20\n  1.5e+300\n", 10},
      {"1.234D+9  1.5D+3", 2, 2, 8, 0, "1.234e+09\n    1500\n", 9},
  };
  for (const Case& c : cases) {
    open_input(std::string(c.input) + "\r\nnext\n");
    const StagedSection section = stage("V0", c.npts, c.nperline, c.width, 1, 0, c.impliedDecimals);
    EXPECT_EQ(taken(section), c.staged) << c.input;
    EXPECT_EQ(section.widest, c.widest) << c.input;
    EXPECT_EQ(next_input_line(), "next") << c.input;
    run.units.close(lu);
  }
}

TEST_F(StagedSectionTest, EmptySectionReadsNothingAndGivesNoValue) {
  open_input("next\n");
  const StagedSection section = stage("D", 0, 8, 10, 4);
  EXPECT_EQ(taken(section), "");
  EXPECT_EQ(next_input_line(), "next");
}

// Lines of a section with CR LF ends, lines of different lengths, a last line without LF, and
// a few fields written otherwise among plain ones: each line is found again where the scan read
// it, and only its own fields are rewritten.
TEST_F(StagedSectionTest, EveryLineIsFoundAgainWhateverItsLength) {
  struct Case {
    std::string input;
    std::string staged;
  };
  const Case cases[] = {
      {"   1   2\r\n   3   4\r\n   5\r\n", "   1\n   2\n   3\n   4\n   5\n"},
      {"   1   2 extra\n   3   4\n   5", "   1\n   2\n   3\n   4\n   5\n"},
      {"   1 1D2\n   3   4\n  x5\n", "   1\n 100\n   3\n   4\n NaN\n"},
      {"   1   2\n   3\n   5\n", "   1\n   2\n   3\n NaN\n   5\n"},
  };
  for (const Case& c : cases) {
    open_input("header\n" + c.input);
    next_input_line();
    EXPECT_EQ(taken(stage("A", 5, 2, 4)), c.staged) << c.input;
    run.units.close(lu);
  }
}

TEST_F(StagedSectionTest, TracesEntryAndExitAtKtest1) {
  open_input(section10(3, 8));
  stage("A", 3, 8, 10, 5, 1);
  EXPECT_EQ(console.output(),
            ">>In write_chn_tmpfile: Chn,pts,pts/ln=   5      3   8 read,writFormts=(8a10)     "
            "(a10)     \n"
            "<<Lv write_chn_tmpfile, file A_chn.005 \n");
}

TEST_F(StagedSectionTest, InputEndingInsideASectionNamesTheMissingLine) {
  open_input(section10(16, 8).substr(0, 2 * 81));  // 2 of the 3 data lines
  EXPECT_THROW(stage("A", 17, 8, 10), Stop);
  expect_fatal_report("Rd err, line=   3");
  // Nothing is staged anywhere: the input and the messages are all there is.
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "in.dat" || name == "_error.msg") << name;
  }
}

TEST_F(StagedSectionTest, UnknownKindEndsTheRun) {
  open_input(section10(3, 8));
  EXPECT_THROW(stage("X", 3, 8, 10), Stop);
}

TEST_F(StagedSectionTest, FormatTextsThatDoNotFitFailAtTheFirstLine) {
  struct Case {
    int nperline;
    std::string_view readFormt;
    std::string_view writeFormt;
    std::string_view message;
  };
  const Case cases[] = {
      {8, "(8f10)", "(a10)", "Rd err, line=   1"},
      {0, "(0a10)", "(a10)", "Rd err, line=   1"},
      {8, "(8a10)", "(8a10)", "Rd err, line=   1"},
      {8, "(8a10)", "(a12)", "Rd err, line=   1"},
  };
  for (const Case& c : cases) {
    ScriptedConsole caseConsole;
    tabulex::Run caseRun(caseConsole);
    write_file("in.dat", section10(3, 8));
    const int in = nextlu(caseRun);
    int opnErr = -1;
    opnfil(caseRun, in, "in.dat", "input", kKontrlInput, opnErr);
    EXPECT_THROW(
        stage_section_values(caseRun, "A", in, 3, c.nperline, 1, c.readFormt, c.writeFormt, 0),
        Stop)
        << c.readFormt << " " << c.writeFormt;
    EXPECT_NE(caseConsole.output().find(std::string(c.message) + "\n"), std::string::npos)
        << caseConsole.output();
  }
}

}  // namespace
}  // namespace tabulex
