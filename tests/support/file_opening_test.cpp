
/*
 * Pins how runs open files by unit number and how they ask the user questions. A fixture gives
 * each test a scratch directory, a scripted console and a run. Opening takes a unit from nextlu,
 * hands it to opnfil, and compares the result code, the screen text and the file left on disk.
 * Codes that end the run surface as a Stop exception instead of a result.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/case_conversion.h"
#include "support/mesag.h"
#include "support/nextlu.h"
#include "support/opnfil.h"
#include "support/stop.h"
#include "support/yes_no.h"
#include "test_support/scratch_dir.h"
#include "test_support/scripted_console.h"

namespace tabulex {
namespace {

using testing::read_file;
using testing::write_file;

struct OpenRun {
  // Declaration order matters: run is built from console, so console must come first and outlive
  // it.
  testing::ScratchDir dir;
  ScriptedConsole console;
  Run run{console};
  OpenRun() { mesag(run, "Initialize", -99); }  // messages: screen only, no log file
  int open(const std::string& name, const std::string& mode, int kontrl) {
    // Starts at -1, so a call that never sets the result can't pass for success (0).
    int err = -1;
    opnfil(run, nextlu(run), name, mode, kontrl, err);
    return err;
  }
};

// Units are handed out upwards from 14 and not reused: 16 is skipped while open, and closing it
// later doesn't bring it back, so the next one is 18. Running out stops with status 1 and no
// message in the exception, because the text has already gone to the screen.
TEST(Nextlu, HandsOutEachUnitOnceSkippingOpenOnesAndRunsOut) {
  OpenRun r;
  EXPECT_EQ(nextlu(r.run), 14);
  int err = 0;
  write_file("in", "x\n");
  opnfil(r.run, 16, "in", "input", kKontrlInput, err);
  EXPECT_EQ(nextlu(r.run), 15);
  EXPECT_EQ(nextlu(r.run), 17);  // 16 is open elsewhere
  r.run.units.close(16);
  for (int lu = 18; lu <= kLastUnit; ++lu) EXPECT_EQ(nextlu(r.run), lu);
  try {
    nextlu(r.run);
    FAIL();
  } catch (const Stop& stop) {
    EXPECT_FALSE(stop.message());
    EXPECT_EQ(stop.status(), 1);
  }
  EXPECT_EQ(r.console.output(), "Fatal err in nextlu(), no unit available\n");
}

// The mode is matched without regard to case, but "in" and "inputs" are refused with 8, while
// "output.txt" passes as output. For output on an existing file, 42 replaces it, 2 refuses with 3,
// and 32 or 52 gives 8. With no file there, 32 succeeds, since the overwrite choice isn't needed.
// Append to a missing file gives 1 without a message.
TEST(Opnfil, ModesAndResultCodes) {
  struct Case {
    const char* mode;
    int kontrl;
    bool exists;
    int result;
    const char* screen;
  };
  const Case cases[] = {
      {"INPUT", 2, true, 0, ""},
      {"input", 2, true, 0, ""},
      {"Input", 2, true, 0, ""},
      {"input", 2, false, 2, "Opnfil: File to be opened not found: f.txt\n"},
      {"inputs", 2, true, 8, "*Opnfil: Bad mode argument: Inputs\n"},
      {"in", 2, true, 8, "*Opnfil: Bad mode argument: In\n"},
      {"output.txt", 42, true, 0, ""},
      {"output", 42, false, 0, ""},
      {"output", 2, true, 3,
       "*Opnfil: Output file already exists, and overwrite not requested: f.txt\n"},
      {"output", 32, true, 8, "*Opnfil: Invalid output overwrite option\n"},
      {"output", 52, true, 8, "*Opnfil: Invalid output overwrite option\n"},
      {"output", 32, false, 0, ""},
      {"append", 2, false, 1, ""},
      {"append", 2, true, 0, ""},
      {"in/out", 2, false, 0, ""},
  };
  for (const auto& c : cases) {
    // A new fixture for each case, so an f.txt from the case before can't turn a "not found" case
    // into a success.
    OpenRun r;
    if (c.exists) write_file("f.txt", "old\n");
    EXPECT_EQ(r.open("f.txt", c.mode, c.kontrl), c.result) << c.mode << " " << c.kontrl;
    EXPECT_EQ(r.console.output(), c.screen) << c.mode << " " << c.kontrl;
    if (c.exists && c.result != 0) {
      EXPECT_EQ(read_file("f.txt"), "old\n") << "a refused open leaves the file alone";
    }
  }
}

// The same kinds of failure that return a code under 2 end the run under 1 or 11. FAIL() leaves
// the test at once if no exception comes.
TEST(Opnfil, FatalControlCodesStopWithTheirMessages) {
  struct Case {
    const char* mode;
    int kontrl;
    bool exists;
    const char* stop;
  };
  const Case cases[] = {
      {"input", 1, false, "Terminating in Opnfil on OpenErr"},
      {"output", 11, true, "Terminating in Opnfil on OpenErr"},
      {"append", 1, false, "Terminating"},
      {"bogus", 1, true, "Terminating"},
  };
  for (const auto& c : cases) {
    OpenRun r;
    if (c.exists) write_file("f.txt", "old\n");
    try {
      r.open("f.txt", c.mode, c.kontrl);
      FAIL() << c.mode;
    } catch (const Stop& stop) {
      EXPECT_EQ(stop.message(), c.stop);
      EXPECT_EQ(stop.status(), 1);
    }
  }
}

// The first open holds unit 14. A second name for the same file on a new unit gives 4, a different
// file on unit 14 gives 6, and the same file on the same unit gives 10.
TEST(Opnfil, AlreadyOpenComparesTheFileOnDiskAndTheUnit) {
  OpenRun r;
  write_file("f.txt", "x\n");
  EXPECT_EQ(r.open("f.txt", "input", 2), 0);
  EXPECT_EQ(r.open("./f.txt", "input", 2), 4);
  int err = 0;
  opnfil(r.run, 14, "other", "output", 42, err);
  EXPECT_EQ(err, 6);
  opnfil(r.run, 14, "f.txt", "input", 2, err);
  EXPECT_EQ(err, 10);
  EXPECT_THROW(opnfil(r.run, 14, "f.txt", "input", 1, err), Stop);
  EXPECT_NE(r.console.output().find("*Opnfil: Error - File already open: ./f.txt\n"),
            std::string::npos);
  EXPECT_NE(r.console.output().find("*Opnfil: Unit in use, cannot open file: other\n"),
            std::string::npos);
}

// Only an answer of n or N, or no answer at all, keeps the old log and stops the run. An empty
// line or any other letter here means yes, and the file is then emptied on opening.
TEST(Opnfil, OverwriteQuestionAnswers) {
  struct Case {
    std::vector<std::string> answers;
    bool replaced;
  };
  const Case cases[] = {{{"n"}, false}, {{"N"}, false}, {{""}, true},
                        {{"y"}, true},  {{"x"}, true},  {{}, false}};
  for (const auto& c : cases) {
    OpenRun r;
    for (const auto& a : c.answers) r.console.add_answer(a);
    write_file("tabulex.log", "old\n");
    int err = -1;
    try {
      opnfil(r.run, 14, "tabulex.log", "output", kKontrlAskFatal, err);
      EXPECT_TRUE(c.replaced);
      EXPECT_EQ(read_file("tabulex.log"), "");
    } catch (const Stop& stop) {
      EXPECT_FALSE(c.replaced);
      EXPECT_EQ(stop.message(), "Aborting.");
      EXPECT_EQ(read_file("tabulex.log"), "old\n");
    }
    // The question is exactly 58 characters long, so whatever is printed after it is left out of
    // the comparison.
    EXPECT_EQ(r.console.output().substr(0, 58),
              " Output file \"tabulex.log\" already exists.  Overwrite it? ");
  }
}

TEST(Opnfil, TraceLinesAndLongNames) {
  OpenRun r;
  // This call switches tracing on and opens nothing. The temporary int lives until the end of the
  // statement, long enough for the reference that opnfil takes.
  opnfil(r.run, 0, "Set ktest", "", 2, *std::make_unique<int>().get());
  int err = 0;
  std::string longName(70, 'a');
  opnfil(r.run, 20, longName, "input", 2, err);
  // Messages show the name cut to 60 characters; the screen shows 79 characters of a line.
  const std::string message = "Opnfil: File to be opened not found: " + std::string(60, 'a');
  // The trace line shows all 70 letters of the name. The message has 37 characters before the
  // name, so the cut at 79 leaves 42 of its 60 letters.
  EXPECT_EQ(r.console.output(), "  >>In opnfil: lu,kontrl,mode,filnam  20   2, \"input\", \"" +
                                    longName + "\"\n" + message.substr(0, 79) +
                                    "\n  <<Leaving opnfil, opnErr=   2\n");
}

// Protection goes by the file itself, not its spelling, so relative paths, a hard link and a
// symbolic link must all be refused. Code 42 would otherwise allow the overwrite. Reading the same
// file stays allowed.
TEST(Opnfil, NeverOpensTheRunsInputForWritingUnderAnyName) {
  OpenRun r;
  write_file("abc.acc", "input data\n");
  std::filesystem::create_directory("sub");
  std::filesystem::create_hard_link("abc.acc", "sub/hard.acc");
  std::filesystem::create_symlink("../abc.acc", "sub/soft.acc");
  r.run.protectedInput = "abc.acc";
  for (const char* name :
       {"abc.acc", "./abc.acc", "sub/../abc.acc", "sub/hard.acc", "sub/soft.acc"}) {
    for (const char* mode : {"output", "append", "in/out"}) {
      EXPECT_THROW(r.open(name, mode, 42), Stop) << name << " " << mode;
    }
  }
  EXPECT_EQ(read_file("abc.acc"), "input data\n");
  // Once open for reading, the input is found open under each of its names.
  ASSERT_EQ(r.open("abc.acc", "input", 2), 0);
  EXPECT_EQ(r.open("sub/hard.acc", "input", 2), 4);
  EXPECT_EQ(r.open("sub/soft.acc", "input", 2), 4);
}

TEST(YesNo, ShowsTheQuestionAndReadsTheFirstCharacter) {
  ScriptedConsole console({"no thanks", "Yes"});
  // Qualified because a bare Run inside a test body would find the private member function Run of
  // the googletest base class.
  tabulex::Run run(console);
  EXPECT_FALSE(yes_no(run, "//Go on?  "));
  EXPECT_TRUE(yes_no(run, "Again?"));
  EXPECT_FALSE(yes_no(run, "Input ended?"));  // no answer left: no, and no waiting
  // Each slash becomes a line feed, and a question is shown with one blank before and one after.
  // The two blanks typed after "Go on?" therefore don't widen the gap.
  EXPECT_EQ(console.output(), "\n\n Go on?  Again?  Input ended? \n");
}

// The two bytes outside ASCII must pass through unchanged, and trailing blanks keep their number,
// even when the text is nothing but blanks.
TEST(CaseConversion, OnlyPlainLettersUpToTheLastNonBlank) {
  std::string text = "AbC-\xC3\x89z  ";
  lower_case(text);
  EXPECT_EQ(text, "abc-\xC3\x89z  ");
  std::string blank = "   ";
  lower_case(blank);
  EXPECT_EQ(blank, "   ");
}

}  // namespace
}  // namespace tabulex
