/*
 * Runs the program's entry point in-process, with scripted console answers and a scratch
 * directory, and checks what happens before any record is converted. The tests pin an order of
 * steps: help, version and a bad trace level end the run before a file exists, then the log is
 * opened, then the input, and old header files are removed only after that. Option parsing and the
 * program name are also tested directly, without a run. Console text is often compared whole, so
 * an added message can fail a test.
 */
#include "driver/startup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "driver/command_line.h"
#include "driver/tabulex_main.h"
#include "support/command_words.h"
#include "support/stop.h"
#include "test_support/scratch_dir.h"
#include "test_support/scripted_console.h"

namespace tabulex {
namespace {

using testing::read_file;
using testing::write_file;
namespace fs = std::filesystem;

// Compared byte for byte, so trailing blanks and blank-only lines count. The version text is
// repeated in the expected version line, first lines and missing-input output, and all of them
// must change together.
const char* const kHelp =
    " USE: Tabulex fileName {overwrite}{ktest=x}                         v6.4, 3/19\n"
    "   \n"
    "    Read a RELMO-format multi-channel file with data in z-folded\n"
    "    order and produce 1 or more files in which each channel is a\n"
    "    column.  These files can be input directly to a spreadsheet\n"
    "    program like Excel.  (The file can have up to 50 chans.)\n"
    "            \n"
    "  o For a vol0 or vol1 file from a digital record, the output\n"
    "    file has n+1 cols (for an n-chn file), with time in col 1.\n"
    "            \n"
    "  o For a vol1 file from a digitized film record, which has \n"
    "    unequal time spacing, one file per channel is generated with\n"
    "    the t(i),a(i) pairs in two columns.\n"
    "           \n"
    "  o For a vol2 file, 3 files with n+1 columns are generated, one\n"
    "    for acceleration, one velocity, and one displacement.\n"
    "           \n"
    "  o For a vol3 file, 4 files with nChns x nDampings +1 cols are \n"
    "    generated, containing the Sa, Sv, Sd and PSV spectra.\n"
    "   \n"
    " o The original headers are saved as separate files.\n";

// One in-process run in a scratch directory.
struct StartRun {
  // The tests use bare file names such as tabulex.log and rely on their resolving inside this
  // directory.
  testing::ScratchDir dir;
  ScriptedConsole console;
  int status = -1;
  int run(std::vector<std::string> args, std::deque<std::string> answers = {}) {
    // Answers are queued before the run starts. With none queued, a question meets the end of
    // input.
    for (auto& a : answers) console.add_answer(a);
    // Local to this call, so it is destroyed before a test reads the log or lists the directory.
    tabulex::Run state(console);
    // Argument zero is added here, so tests pass only the user's words. Its last path part gives
    // the "tabulex" that opens the first line.
    args.insert(args.begin(), "/usr/local/bin/tabulex");
    status = tabulex_main(state, args);
    return status;
  }
  bool no_files() const { return fs::is_empty(dir.path()); }
};

TEST(Startup, HelpIsShownForNoArgumentHelpAndQuestionMarks) {
  // The first word decides: a leading "?" is enough whatever follows it, and an extra word after
  // "help" changes nothing.
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {}, {"help"}, {"HELP"}, {"?"}, {"?anything"}, {"-h"}, {"--help"}, {"help", "x"}}) {
    StartRun r;
    EXPECT_EQ(r.run(args), 0);
    const std::string help = r.console.output();
    EXPECT_EQ(help.substr(0, std::strlen(kHelp)), kHelp);
    // Then every word and flag of the table, and the batch form.
    for (const CommandWord& word : kCommandWords) {
      EXPECT_NE(help.find("\n      " +
                          std::string(word.shortFlag.empty() ? word.spelling : word.shortFlag)),
                std::string::npos)
          << word.spelling;
    }
    EXPECT_NE(help.find("\n    tabulex -o DIR [-j N] [--force] [--shard K/N] [word ...] [--] "
                        "INPUT...\n"),
              std::string::npos);
    // The condition moves end to the next newline, so end - start is the line length without it;
    // 79 characters is the longest line allowed.
    for (size_t end = 0, start = 0; (end = help.find('\n', start)) != std::string::npos;
         start = end + 1) {
      EXPECT_LE(end - start, 79u) << help.substr(start, end - start);
    }
    EXPECT_TRUE(r.no_files()) << "help must not create a file";
  }
}

TEST(Startup, VersionLineTouchesNoFile) {
  StartRun r;
  EXPECT_EQ(r.run({"--version"}), 0);
  EXPECT_EQ(r.console.output(), "tabulex v6.4, 3/19\n");
  EXPECT_TRUE(r.no_files());
}

TEST(Startup, OptionsInAnyCaseAndOrder) {
  struct Case {
    std::vector<std::string> args;
    std::string filnam;
    int ktest;
    int logKontrl;
  };
  // Argument 1 is the file name even when spelled like an option, and later words that match no
  // option are ignored. Only the first digit of a level counts, so ktest=12 gives 1. The last
  // field is 42 with overwrite and 21 without.
  const Case cases[] = {
      {{"x", "ABC.V2"}, "ABC.V2", 0, 21},  // the input is opened by its name as given
      {{"x", "/data/ABCDEFGHIJKLMNOP.v2"}, "/data/ABCDEFGHIJKLMNOP.v2", 0, 21},
      {{"x", "f", "ktest=3"}, "f", 3, 21},
      {{"x", "f", "ktest:3"}, "f", 3, 21},
      {{"x", "f", "KTEST=2", "OVERWRITE"}, "f", 2, 42},
      {{"x", "f", "overwrite", "ktest=12"}, "f", 1, 42},
      {{"x", "f", "ktest=4", "ktest"}, "f", 0, 21},
      {{"x", "f", "overwrites", "junk"}, "f", 0, 21},
      {{"x", "overwrite"}, "overwrite", 0, 21},
      {{"x", "ktest=2"}, "ktest=2", 0, 21},
  };
  for (const auto& c : cases) {
    Options options = read_options(c.args);
    EXPECT_EQ(options.filnam, c.filnam);
    EXPECT_EQ(options.ktest, c.ktest) << c.args.back();
    EXPECT_EQ(options.logKontrl, c.logKontrl) << c.args.back();
  }
}

TEST(Startup, BadTraceLevelStopsBeforeAnyFileIsCreated) {
  StartRun r;
  EXPECT_EQ(r.run({"abc.v2", "ktest=x"}), 1);
  // This is the whole output: the options are rejected before the first line is shown.
  EXPECT_EQ(r.console.output(), "*Bad trace level in option ktest=x; Stop\n");
  EXPECT_TRUE(r.no_files());
}

TEST(Startup, FirstLineCarriesEveryArgumentWholeAndTheVersion) {
  const std::string longPath = std::string(150, 'p') + ".v2";
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  std::string shortLine = "tabulex IN.V2 ktest=0";
  // The words take 21 characters here and are padded to 67, so the version starts in column 68.
  shortLine.resize(67, ' ');
  // 14 characters plus 53 fill column 67 exactly, so the version follows with no blank. With 60
  // the text ends in column 74, and a single blank separates them.
  std::string reaching = "tabulex IN.V2 " + std::string(53, 'z');  // ends in column 67
  const std::vector<Case> cases = {
      {{"IN.V2", "ktest=0"}, shortLine + "(v6.4, 3/19)"},
      {{"IN.V2", std::string(53, 'z')}, reaching + "(v6.4, 3/19)"},
      {{"IN.V2", std::string(60, 'z')}, "tabulex IN.V2 " + std::string(60, 'z') + " (v6.4, 3/19)"},
      {{longPath, "overwrite"}, "tabulex " + longPath + " overwrite (v6.4, 3/19)"},
  };
  for (const Case& c : cases) {
    StartRun r;
    // An empty file is enough to get past opening the input. The run then fails for want of a
    // channel, so its status is not checked.
    write_file(c.args[0], "");
    r.run(c.args);
    const std::string log = read_file("tabulex.log");
    EXPECT_EQ(log.substr(0, log.find('\n')), c.line);
    const std::string screen = r.console.output();
    EXPECT_EQ(screen.substr(0, screen.find('\n')), c.line);
    EXPECT_EQ(log.find("Array too short"), std::string::npos);
  }
}

TEST(Startup, ProgramNameFromArgumentZero) {
  EXPECT_EQ(program_name("/usr/local/bin/tabulex"), "tabulex");
  EXPECT_EQ(program_name("./build/tabulex"), "tabulex");
  EXPECT_EQ(program_name("C:\\bin\\Tabulex.exe"), "Tabulex");
  // The dot in the directory name must not be taken for the start of an extension.
  EXPECT_EQ(program_name("./v1.2/tabulex"), "tabulex");
}

TEST(Startup, WhereAnswersWithTheExecutableAfterOpeningTheLog) {
  StartRun r;
  EXPECT_EQ(r.run({"where?"}), 0);
  EXPECT_EQ(r.console.output().substr(0, 23), " Executable location:  ");
  // The path between the fixed start and end depends on the machine, so only those two parts are
  // compared.
  EXPECT_EQ(r.console.output().substr(r.console.output().size() - 3), "\n \n");
  EXPECT_EQ(read_file("tabulex.log"), "");

  StartRun upper;
  // Unlike "help", this word is matched in lower case only.
  EXPECT_EQ(upper.run({"WHERE?"}), 1);  // a file name, as given
  EXPECT_NE(upper.console.output().find("not found: WHERE?"), std::string::npos);
}

TEST(Startup, ExistingLogIsKeptWhenTheAnswerIsNoOrInputHasEnded) {
  for (std::deque<std::string> answers :
       {std::deque<std::string>{"n"}, std::deque<std::string>{}}) {
    StartRun r;
    write_file("tabulex.log", "previous run\n");
    // The input exists, so the status of 1 comes from the log question and not from a missing
    // file.
    write_file("in.v2", "");
    EXPECT_EQ(r.run({"in.v2"}, answers), 1);
    EXPECT_EQ(read_file("tabulex.log"), "previous run\n");
    EXPECT_NE(r.console.output().find("Aborting.\n"), std::string::npos);
  }
}

TEST(Startup, MissingInputReportsAndKeepsOldHeaderFiles) {
  StartRun r;
  write_file("Chn001v2.Hdr", "old header\n");
  EXPECT_EQ(r.run({"nofile.v2"}), 1);
  EXPECT_EQ(r.console.output(),
            "tabulex nofile.v2                                                  (v6.4, 3/19)\n"
            "Opnfil: File to be opened not found: nofile.v2\n"
            "Input file couldnt be opened\n");
  // A mistyped input name must not cost the user the headers of an earlier run.
  EXPECT_TRUE(fs::exists("Chn001v2.Hdr"));
}

TEST(Startup, OldHeaderFilesGoOnceTheInputOpensButNeverTheInput) {
  StartRun r;
  for (const char* name : {"Chn001v2.Hdr", "CHN123V0.HDR", "chn999v9.hdr", "chn01v2.hdr",
                           "chn0001v2.hdr", "xchn001v2.hdr"}) {
    write_file(name, "keep?\n");
  }
  write_file("chn002v1.hdr", "");  // the input itself, empty
  EXPECT_EQ(r.run({"chn002v1.hdr"}), 1);
  // Removal takes names of chn, three digits, v, a digit and .hdr in any letter case. Two digits,
  // four digits or a leading x do not match.
  for (const char* gone : {"Chn001v2.Hdr", "CHN123V0.HDR", "chn999v9.hdr"}) {
    EXPECT_FALSE(fs::exists(gone)) << gone;
  }
  // The last name does match the pattern and is spared only because it is the input.
  for (const char* kept : {"chn01v2.hdr", "chn0001v2.hdr", "xchn001v2.hdr", "chn002v1.hdr"}) {
    EXPECT_TRUE(fs::exists(kept)) << kept;
  }
  EXPECT_NE(r.console.output().find("*No channel found in the input file chn002v1.hdr; Stop\n"),
            std::string::npos);
}

TEST(Startup, InputNamedLikeTheLogIsNeverReplaced) {
  StartRun r;
  write_file("tabulex.log", "my data\n");
  // The overwrite option permits replacing an old log, yet the run must still stop when that log
  // is the input.
  EXPECT_EQ(r.run({"tabulex.log", "overwrite"}), 1);
  EXPECT_EQ(read_file("tabulex.log"), "my data\n");
}

}  // namespace
}  // namespace tabulex
