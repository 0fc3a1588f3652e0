// What the run says about itself: whole names in the log, words it does not know, where a
// damaged file went wrong, and names that begin with dots.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "e2e/e2e_run.h"
#include "formats/csv.h"
#include "support/command_words.h"

namespace tabulex::testing {
namespace {

namespace fs = std::filesystem;

// Returns the record's text rather than its path, so that a test can alter it in memory before
// writing it under a name of its choice.
std::string example(const std::string& name) {
  return read_file(fs::path(TABULEX_SOURCE_DIR) / "examples" / name);
}

// The record with the first 10 columns of line `lineNo` (from 1) replaced by `text`.
std::string with_field(std::string record, size_t lineNo, const std::string& text) {
  size_t start = 0;
  for (size_t i = 1; i < lineNo; ++i) start = record.find('\n', start) + 1;
  // The number of characters replaced is the length of `text`, so the record keeps its size and
  // every later field stays in its columns; a 10-column field needs a 10-character text.
  record.replace(start, text.size(), text);
  return record;
}

TEST(WholeNames, LongPathKeepsItsCommandLineAndReportWhole) {
  E2eRun run;
  // 39 characters and 90 more make a folder name of 129, and the path with "/quake.v2" is 138
  // long.
  const std::string folder = "Imperial_Valley_1940_El_Centro_array_9_" + std::string(90, 'x');
  fs::create_directory(folder);
  const std::string path = folder + "/quake.v2";
  // The last character is the letter O, not a zero: still 10 columns wide, but no longer a number.
  write_file(path, with_field(example("quake.v2"), 47, "    -0.04O"));
  run.run({path, "overwrite"});
  EXPECT_EQ(run.result.status, 1);
  const std::string log = run.file("tabulex.log");
  // The whole first line is compared, in the log and on the console, so a name cut anywhere along
  // the way fails here.
  const std::string first = command_line_log({path, "overwrite"});
  EXPECT_EQ(testing::line_of(log, 0), first);
  EXPECT_EQ(testing::line_of(run.result.output, 0), first);
  EXPECT_NE(
      log.find("*Bad value in file " + path + ", line 47 (Chn 1 acceleration): \"    -0.04O\"\n"),
      std::string::npos)
      << log;
  EXPECT_EQ(log.find("Array too short"), std::string::npos);
  EXPECT_EQ(log.find("mesag too long"), std::string::npos);
}

TEST(DotNames, OutputsAreNamedAfterWhatFollowsTheLeadingDots) {
  E2eRun run;
  write_file(".hidden.v2", example("quake.v2"));
  run.run({".hidden.v2", "measures"});
  EXPECT_EQ(run.result.status, 0) << run.result.output;
  for (const char* name : {"hidden.acc", "hidden.vel", "hidden.dis", "hidden.measures.csv"}) {
    EXPECT_TRUE(fs::exists(name)) << name;
  }
  // The listing includes the input, whose own leading dot is allowed; any other name must begin
  // with something else.
  for (const std::string& name : run.files()) {
    EXPECT_TRUE(name == ".hidden.v2" || name[0] != '.') << name;
  }
}

// Taking off the leading dots leaves nothing of "..." and only the extension of "..AT2". The two
// contents differ as well, so the refusal is tested for the program's own record and for a PEER
// file.
TEST(DotNames, ANameOfDotsAloneIsRefusedBeforeAnyHiddenOutput) {
  const struct {
    const char* input;
    std::string content;
  } cases[] = {
      {"...", example("quake.v2")},
      {"..AT2", read_file(fs::path(TABULEX_SOURCE_DIR) / "tests/fixtures/formats/peer.at2")},
  };
  for (const auto& c : cases) {
    E2eRun run;
    write_file(c.input, c.content);
    run.run({c.input, "overwrite", "measures"});
    EXPECT_EQ(run.result.status, 1) << c.input;
    const std::string line = std::string("*Outputs of the file ") + c.input +
                             " would be hidden files (its name has no stem): rename it; Stop\n";
    // The refusal is read from tabulex.log, so the log is still written; its name has no leading
    // dot and passes the check below.
    EXPECT_NE(run.file("tabulex.log").find(line), std::string::npos) << run.result.output;
    for (const std::string& name : run.files()) {
      EXPECT_TRUE(name == c.input || name[0] != '.') << c.input << ": " << name;
    }
  }
}

// Here "--plot" is only reported and the status stays 0, whereas the batch form refuses the same
// word with status 2. "measures" comes after both unknown words, so its table shows that the words
// behind them still count.
TEST(UnknownWords, EachIsSaidOnceAndTheRunGoesOn) {
  E2eRun run;
  write_file("quake.v2", example("quake.v2"));
  run.run({"quake.v2", "overwrite", "--plot", "spectrum", "measures"});
  EXPECT_EQ(run.result.status, 0) << run.result.output;
  const std::string log = run.file("tabulex.log");
  for (const char* word : {"--plot", "spectrum"}) {
    const std::string line =
        std::string("*Unknown word ignored: \"") + word + "\" (see tabulex --help)\n";
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_NE(run.result.output.find(line), std::string::npos);
  }
  // No closing quote in the searched text: a report of any word that begins this way would be
  // caught.
  EXPECT_EQ(log.find("Unknown word ignored: \"measures"), std::string::npos);
  EXPECT_EQ(log.find("Unknown word ignored: \"overwrite"), std::string::npos);
  EXPECT_TRUE(fs::exists("quake.acc"));
  EXPECT_TRUE(fs::exists("quake.measures.csv"));
}

// The help of the built program, however asked for: every word and flag of the table and the
// batch form, exit status 0, and no file made.
TEST(Help, ShowsEveryWordAndTheBatchFormAndMakesNoFile) {
  // The first element spells out its type because the braced ones after it cannot supply one. The
  // last, empty list is a run without arguments, which must show the help too.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"}, {"-h"}, {"HELP"}, {}}) {
    E2eRun run;
    run.run(args);
    const std::string& help = run.result.output;
    EXPECT_EQ(run.result.status, 0) << help;
    EXPECT_TRUE(help.starts_with(" USE: Tabulex fileName {overwrite}{ktest=x}")) << help;
    // Goes through the program's own table, so a word added there without its help line fails
    // here. A word with a short flag is looked up by that flag, the others by their spelling.
    for (const CommandWord& word : kCommandWords) {
      EXPECT_NE(help.find("      " +
                          std::string(word.shortFlag.empty() ? word.spelling : word.shortFlag)),
                std::string::npos)
          << word.spelling;
    }
    EXPECT_NE(help.find("tabulex -o DIR [-j N] [--force] [--shard K/N] [word ...] [--] INPUT..."),
              std::string::npos);
    // Not even tabulex.log may be left behind.
    EXPECT_TRUE(run.files().empty());
  }
}

// Periods listed as decimals are shown as given, never rounded to a neighbour's label.
TEST(GridWords, ListedPeriodsAreShownWithTheirOwnDecimals) {
  E2eRun run;
  write_file("quake.v2", example("quake.v2"));
  // 0.0125 and 0.1234 need four decimals, and 0.05 is then padded to 0.0500 to match.
  run.run({"quake.v2", "spectra", "periods=0.0125,0.05,0.1234", "dampings=5"});
  EXPECT_EQ(run.result.status, 0) << run.result.output;
  const std::string psa = run.file("quake.PSA");
  std::vector<std::string> periods;
  for (size_t k = 1; k <= 3; ++k) {
    const std::string row = without_leading_blanks(testing::line_of(psa, k));
    periods.push_back(row.substr(0, row.find(' ')));
  }
  EXPECT_EQ(periods, (std::vector<std::string>{"0.0125", "0.0500", "0.1234"})) << psa;
}

TEST(GridWords, ChooseTheSpectraAndABadOneEndsTheRunBeforeConverting) {
  E2eRun good;
  write_file("quake.v2", example("quake.v2"));
  // Three periods from 0.1 to 1 in equal ratios: 0.1, 0.1 x sqrt(10) = 0.316, and 1. Equal steps
  // would put 0.55 in the middle.
  good.run({"quake.v2", "spectra", "periods=0.1:1:3", "dampings=5"});
  EXPECT_EQ(good.result.status, 0) << good.result.output;
  EXPECT_EQ(good.file("tabulex.log").find("Unknown word"), std::string::npos);
  // One damping of three periods: a heading and three rows in the Sa file.
  const std::string sa = good.file("quake.Sa");
  EXPECT_EQ(testing::line_of(sa, 0), "    Prd  Sa05%Ch01  Sa05%Ch02  Sa05%Ch03") << sa;
  EXPECT_EQ(std::count(sa.begin(), sa.end(), '\n'), 4) << sa;
  EXPECT_NE(sa.find("\n  0.316 "), std::string::npos) << sa;

  E2eRun bad;
  write_file("quake.v2", example("quake.v2"));
  bad.run({"quake.v2", "spectra", "dampings=100"});
  EXPECT_EQ(bad.result.status, 1);
  // The 14 characters are the star, the 12 of the word and a blank. They must open the output,
  // ahead of any command line echo.
  EXPECT_EQ(bad.result.output.substr(0, 14), "*dampings=100 ") << bad.result.output;
  EXPECT_EQ(bad.files(), std::vector<std::string>{"quake.v2"});
}

TEST(BatchFlags, ShortAndLongValuesWorkAndUnknownOnesAreUsageErrors) {
  E2eRun run;
  write_file("quake.v2", example("quake.v2"));
  run.run({"-oout", "-j2", "quake.v2"});
  EXPECT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_TRUE(fs::exists("out/quake.v2/quake.acc"));
  // A second output directory, so that files of the first run cannot satisfy the check.
  run.run({"--out-dir=out2", "--jobs=2", "quake.v2"});
  EXPECT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_TRUE(fs::exists("out2/quake.v2/quake.acc"));
  // Status 2 marks a usage error, apart from the 1 of a failed conversion. Since out3 must not
  // exist afterwards, the arguments have to be checked before the directory is made.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-o", "out3", "--plot", "quake.v2"},
        {"-o", "out3", "periods=1:0:4", "quake.v2"}}) {
    run.run(args);
    EXPECT_EQ(run.result.status, 2) << args[2];
    EXPECT_EQ(run.result.output.find('*'), 0u) << run.result.output;
    EXPECT_FALSE(fs::exists("out3"));
  }
}

TEST(DamagedFile, SaysWhereTheReaderWasAndWhyItStopped) {
  E2eRun run;
  // Line 47 and a piece of line 48: channel 1's acceleration ends inside its second data line.
  const std::string record = example("quake.v2");
  size_t cut = 0;
  for (int i = 0; i < 47; ++i) cut = record.find('\n', cut) + 1;
  write_file("trunc.v2", record.substr(0, cut + 25));
  run.run({"trunc.v2"});
  EXPECT_EQ(run.result.status, 1);
  const std::string log = run.file("tabulex.log");
  // The short line's missing fields by their place, then the read error and where it was.
  EXPECT_NE(log.find("line 48 (Chn 1 acceleration): \"          \" (field 3 of 8)\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Rd err, line=   3\n"
                     " File trunc.v2, line 49 (Chn 1 acceleration): the file ended\n"
                     "*Terminating*\n"),
            std::string::npos)
      << log;
}

// The measures table of a run as rows of named cells.
std::vector<std::map<std::string, std::string>> measures_of(const E2eRun& run) {
  const auto records = csv_records(run.file("quake.measures.csv"));
  std::vector<std::map<std::string, std::string>> rows;
  // Without a readable table the result is empty, and the caller's size checks fail before any row
  // is indexed.
  if (!records || records->empty()) return rows;
  for (size_t r = 1; r < records->size(); ++r) {
    std::map<std::string, std::string>& row = rows.emplace_back();
    // The heading's cell count drives the loop, so every row needs at least as many cells as the
    // heading.
    for (size_t c = 0; c < records->front().size(); ++c) row[(*records)[0][c]] = (*records)[r][c];
  }
  return rows;
}

TEST(Units, MetresAreConvertedToCmAndAMissingUnitIsTakenAsCm) {
  const std::string cm = example("quake.v2");
  std::string metres = cm;
  std::string none = cm;
  // All three texts are 18 characters long. That keeps the header's columns, and lets an offset
  // found in `metres` serve for `none`, which must therefore be changed in step with it.
  for (size_t at = 0; (at = metres.find("Units: cm, seconds", at)) != std::string::npos;) {
    metres.replace(at, 18, "Units: m,  seconds");
    none.replace(at, 18, "Ignored:  seconds ");
  }
  // Each run in a scratch directory of its own: its measures, first Sa line and page.
  struct Outputs {
    std::vector<std::map<std::string, std::string>> rows;
    std::string sa;
    std::string page;
  };
  // Copies out what the checks need while the run still exists. A lambda that returns a value
  // cannot use ASSERT_EQ, hence EXPECT_EQ for the status.
  const auto convert = [](const std::string& record) {
    E2eRun run;
    write_file("quake.v2", record);
    EXPECT_EQ(run.run({"quake.v2", "measures", "spectra", "plot"}).status, 0);
    return Outputs{measures_of(run), testing::line_of(run.file("quake.Sa"), 1),
                   run.file("quake.html")};
  };
  const Outputs asCm = convert(cm);
  const Outputs asM = convert(metres);
  const Outputs asNone = convert(none);
  const auto& rowsCm = asCm.rows;
  const auto& rowsM = asM.rows;
  const auto& rowsNone = asNone.rows;
  ASSERT_EQ(rowsCm.size(), 3u);
  ASSERT_EQ(rowsM.size(), 3u);
  ASSERT_EQ(rowsNone.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(rowsCm[i].at("units"), "cm, seconds");
    EXPECT_EQ(rowsM[i].at("units"), "m: converted to cm");
    EXPECT_EQ(rowsNone[i].at("units"), "cm (assumed)");
    // Peaks scale with the length, Arias intensity with its square.
    for (const auto& [column, power] : {std::pair{"pga", 1}, {"pgd", 1}, {"arias_intensity", 2}}) {
      // Only the unit's label was changed, not the numbers, so the metre record stands for motion
      // 100 times as large: peaks grow by 100, Arias intensity by 100 x 100 = 10,000.
      const double expected = std::stod(rowsCm[i].at(column)) * std::pow(100, power);
      EXPECT_NEAR(std::stod(rowsM[i].at(column)), expected, 1e-3 * expected) << column;
      // Compared as text: an assumed cm must give exactly the cells of a stated one.
      EXPECT_EQ(rowsNone[i].at(column), rowsCm[i].at(column)) << column;
    }
  }
  // The spectra in cm/s²: a hundred times the cm record's, to the digits they keep.
  const double saCm = std::stod(asCm.sa.substr(7, 11));
  const double saM = std::stod(asM.sa.substr(7, 11));
  EXPECT_NEAR(saM, 100 * saCm, 1e-3 * saM);
  // The page labels its axes in cm.
  const std::string& page = asM.page;
  EXPECT_NE(page.find("cm/s²"), std::string::npos);
  // "m/s²" is also found inside "cm/s²", one place further on. The first match lying exactly there
  // means no bare "m/s²" comes before it.
  EXPECT_EQ(page.find("m/s²"), page.find("cm/s²") + 1);
  EXPECT_NE(asNone.page.find("cm/s²"), std::string::npos);
}

}  // namespace
}  // namespace tabulex::testing
