// The words `rotd`, `rotd=A,B` and `fourier` through the built program: the files they add, the
// pair found from what a format says, the refusals, and the page's drawings of both.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_run.h"
#include "plot/palette.h"
#include "report/page_facts.h"
#include "test_support/csv_reader.h"
#include "test_support/format_fixtures.h"

namespace tabulex::testing {
namespace {

namespace fs = std::filesystem;

std::string example(const std::string& name) {
  return read_file(fs::path(TABULEX_SOURCE_DIR) / "examples" / name);
}

// A CSV file's columns by heading, as numbers.
std::map<std::string, std::vector<double>> csv_columns(const std::string& text) {
  // An empty file, or one with headings alone, gives an empty map.
  const CsvTable table = parse_csv(text);
  std::map<std::string, std::vector<double>> columns;
  for (size_t r = 1; r < table.size(); ++r) {
    for (size_t c = 0; c < table[0].size(); ++c) {
      // Both `at` and `stod` throw, so a row shorter than the heading line or a cell that is no
      // number fails the test instead of shifting values. Cells beyond the last heading are not
      // looked at.
      columns[table[0][c]].push_back(std::stod(table[r].at(c)));
    }
  }
  return columns;
}

// The value of column `heading` of a whitespace-separated table with a heading line, by row.
std::vector<double> table_column(const std::string& text, const std::string& heading) {
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  std::istringstream names(line);
  size_t index = 0;
  // Counts the headings in front of the wanted one: for the third heading `index` ends at 2.
  for (std::string name; names >> name && name != heading;) ++index;
  std::vector<double> values;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    // A blank line yields NAN, which no later comparison accepts, and still takes up a row, so the
    // rows keep their places.
    double v = NAN;
    // The fields before the wanted one are read into the same variable and overwritten: with
    // `index` 2 there are three reads and the third stays. They must be numbers too.
    for (size_t i = 0; i <= index; ++i) fields >> v;
    values.push_back(v);
  }
  return values;
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(RotdFourierWords, OwnRecordWithItsPairNamedAgreesWithTheSpectraAndIsDrawnOnThePage) {
  E2eRun run;
  write_file("quake.v2", example("quake.v2"));
  // The word is in capitals and the pair is reversed; the log line and the page title below must
  // keep channel 2 in front.
  run.run({"quake.v2", "overwrite", "spectra", "ROTD=2,1", "fourier", "plot"});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_TRUE(has(run.file("tabulex.log"),
                  " File quake.rotd.csv written: RotD spectra of channels 2 and 1, 455 rows.\n"));
  auto rotd = csv_columns(run.file("quake.rotd.csv"));
  // Checked before the first lookup, since `[]` on a map adds an empty column for a heading that
  // is missing.
  ASSERT_EQ(rotd.size(), 8u);
  ASSERT_EQ(rotd["period"].size(), 91u * 5);
  // The default grid, damping by damping; each row against the two channels' own PSA in cm/s²
  // from the spectra file, which rounds them to 4 decimals and to 5 significant digits below 1.
  const std::string psa = run.file("quake.PSA");
  // The largest rounding error of a printed value: 5e-5 for 250, and 1e-5 for 0.2, where the
  // digits kept follow the size of the value.
  const auto rounding = [](double v) { return 5e-5 * std::min(1.0, std::fabs(v)); };
  for (size_t i = 0; i < rotd["period"].size(); ++i) {
    const char* percent[] = {"00", "02", "05", "10", "20"};
    // With 91 periods to a damping, `i / 91` picks the damping and `i % 91` the period: i = 100 is
    // the tenth period at 2 %, read from columns Psa02%Ch01 and Psa02%Ch02.
    const std::string heading = std::string("Psa") + percent[i / 91] + "%Ch0";
    const double p1 = table_column(psa, heading + "1")[i % 91];
    const double p2 = table_column(psa, heading + "2")[i % 91];
    const double gm = std::sqrt(p1 * p2);
    SCOPED_TRACE("row " + std::to_string(i + 1));
    // The relative error of a square root of a product is half the sum of the factors' relative
    // errors. With both values at 100 that is 5e-7, and with the 1e-6 allowed for the rest the
    // tolerance is 1.5e-4.
    EXPECT_NEAR(rotd["gm_psa"][i], gm, gm * (1e-6 + 0.5 * (rounding(p1) / p1 + rounding(p2) / p2)));
    // RotD100 is the largest response over all directions, so it cannot lie below either channel's
    // own; the slack on both sides covers rounding only.
    EXPECT_GE(rotd["rotd100_psa"][i] * (1 + 1e-6), std::max(p1, p2) - rounding(std::max(p1, p2)));
    EXPECT_LE(rotd["rotd50_psa"][i], rotd["rotd100_psa"][i]);
    EXPECT_GE(rotd["rotd100_angle"][i], 0);
    // Turning by 180 degrees only flips the sign and leaves the peak as it was, so the angles end
    // at 179.
    EXPECT_LE(rotd["rotd100_angle"][i], 179);
  }
  // One frequency column and two per channel, from 0.1 Hz to Nyquist (dt 0.02 s).
  auto fas = csv_columns(run.file("quake.fas.csv"));
  EXPECT_EQ(fas.size(), 7u);
  ASSERT_FALSE(fas["frequency"].empty());
  EXPECT_EQ(fas["frequency"].front(), 0.1);
  EXPECT_EQ(fas["frequency"].back(), 25);
  // A hundred steps to a decade, rounded up, plus the starting point: 25 / 0.1 = 250 is 2.398
  // decades, hence 240 steps and 241 frequencies.
  EXPECT_EQ(fas["frequency"].size(), size_t(std::ceil(100 * std::log10(250.0))) + 1);
  for (const char* c : {"A_ch001", "A_ch002", "A_ch003"}) {
    EXPECT_EQ(fas[c].size(), fas["frequency"].size()) << c;
    EXPECT_EQ(fas[std::string(c) + "_smoothed"].size(), fas["frequency"].size()) << c;
  }
  const std::string page = run.file("quake.html");
  EXPECT_TRUE(has(page, "<title>Channels 002 and 001: RotD50 and RotD100 at 5 %")) << page.size();
  for (const char* c : {"001", "002", "003"}) {
    EXPECT_TRUE(has(page, std::string("<title>Channel ") + c + ": Fourier amplitude")) << c;
  }
  // The pair's PSA shares the channels' PSA scale, the Fourier amplitudes one of their own, and
  // RotD50 has the colour of every 5 % curve.
  if (python_available()) {
    const PageFacts facts = check_page("quake.html");
    ASSERT_EQ(facts.status, 0) << facts.output;
    std::map<std::string, std::vector<std::string>> panels;  // by label, each one's ticks
    for (const std::string& panel : facts.panels) {
      // The text before the first colon is the label; the whole string is kept, so that comparing
      // two panels compares their ticks as well.
      panels[panel.substr(0, panel.find(':'))].push_back(panel);
    }
    for (const char* kind : {"PSA (cm/s\u00B2)", "Fourier amplitude (cm/s)"}) {
      const std::vector<std::string>& drawn = panels[kind];
      // Four PSA panels are the three channels and the pair. A label that is not on the page gives
      // an empty list, which fails here and never reaches `front()`.
      EXPECT_EQ(drawn.size(), std::string(kind).starts_with("PSA") ? 4u : 3u) << kind;
      for (const std::string& panel : drawn) EXPECT_EQ(panel, drawn.front()) << kind;
    }
    // Taken from the palette itself, so the test asks for the same colour in both legends and not
    // for a particular one.
    const std::string fivePercent = "=" + std::string(plot::damping_colours(std::array{0.05})[0]);
    EXPECT_TRUE(PageFacts::has(facts.legends, "RotD50" + fivePercent)) << facts.output;
    EXPECT_TRUE(PageFacts::has(facts.legends, "5 %" + fivePercent)) << facts.output;
  }

  // A grid without 5 %: the file keeps the grid, the page draws the pair at 5 % all the same.
  run.run({"quake.v2", "overwrite", "rotd=1,2", "dampings=2", "plot"});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  // One damping leaves 91 rows, so 5 % was not added to the file for the sake of the page.
  EXPECT_EQ(csv_columns(run.file("quake.rotd.csv"))["damping"], std::vector<double>(91, 0.02));
  EXPECT_TRUE(
      has(run.file("quake.html"), "<title>Channels 001 and 002: RotD50 and RotD100 at 5 %"));
}

// Two COSMOS channels of one file, their azimuths in integer header word 54.
std::string cosmos_pair(const std::string& secondAzimuth) {
  const std::string first = format_fixture("cosmos.v1");
  // The second channel is a copy of the first with its number and azimuth replaced, in the text
  // line as well as in the integer header.
  std::string second =
      with_line(first, 9, "Sta Chan  2: " + secondAzimuth + " deg (Rcrdr Chan  2)");
  second = with_line(second, 19,
                     "       2       1       2       4       5       5    -999    -999    -999"
                     "       2");
  // This line holds words 51 to 60, eight columns each, so word 54 is the fourth. The azimuth is
  // padded to eight columns to keep the words after it in place.
  second = with_line(second, 20,
                     "    -999    -999    -999" + right_in(secondAzimuth, 8) +
                         "    -999    -999    -999    -999    -999    -999");
  return first + second;
}

TEST(RotdFourierWords, FoundFromTheAzimuthsAFormatGivesOrRefusedWithOneLine) {
  struct Case {
    std::string azimuth;  // of the second channel; the first is at 90 degrees
    std::vector<std::string> words;
    std::string said;  // in the log; the file is written exactly when it begins with " File"
  };
  // Only the angle between the two lines of motion counts: 360 against 90 differs by 270, which is
  // again a right angle, and 183 differs by 93, inside the 5 degrees allowed. Naming the pair does
  // not lift that limit, as the second 45 case shows. Two periods at five dampings make the 10
  // rows.
  const Case cases[] = {
      {"360",
       {"rotd"},
       " File ci.abc.rotd.csv written: RotD spectra of channels 1 and 2, 455 rows."},
      {"183",
       {"rotd", "periods=0.1,1"},
       " File ci.abc.rotd.csv written: RotD spectra of channels 1 and 2, 10 rows."},
      {"45",
       {"rotd"},
       "*No RotD spectra of ci.abc.v1: channels 1 (90) and 2 (45) are not 90 +/- 5 degrees apart"},
      {"45",
       {"rotd=2,1"},
       "*No RotD spectra of ci.abc.v1: channels 2 (45) and 1 (90) are not 90 +/- 5 degrees apart"},
      {"360", {"rotd=1,3"}, "*No RotD spectra of ci.abc.v1: the record has no channel 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.azimuth + " " + c.words.front());
    E2eRun run;
    write_file("ci.abc.v1", cosmos_pair(c.azimuth));
    std::vector<std::string> args = {"ci.abc.v1", "overwrite"};
    args.insert(args.end(), c.words.begin(), c.words.end());
    run.run(args);
    // A refused pair is no failure of the run: the status is 0 in the refusal cases too.
    EXPECT_EQ(run.result.status, 0) << run.result.output;
    EXPECT_TRUE(has(run.file("tabulex.log"), c.said + "\n")) << run.file("tabulex.log");
    EXPECT_EQ(fs::exists("ci.abc.rotd.csv"), c.said.starts_with(" File"));
  }
}

TEST(RotdFourierWords, AStationsComponentFilesGiveTheirPair) {
  E2eRun run;
  const std::string ns = format_fixture("knet.ns");
  write_file("XYZ0010301021305.NS", ns);
  // Only the direction line differs between the two files, so the pair must come from what that
  // line says and from the shared station name, which also names the output, in lower case and
  // without the component.
  write_file("XYZ0010301021305.EW", with_line(ns, 13, "Dir.              E-W"));
  run.run({"XYZ0010301021305.NS", "XYZ0010301021305.EW", "overwrite", "rotd"});
  EXPECT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_TRUE(has(run.file("tabulex.log"),
                  " File xyz0010301021305.rotd.csv written: RotD "
                  "spectra of channels 1 and 2, 455 rows.\n"));
}

TEST(RotdFourierWords, NoPairSaysWhyInOneLineAndTheConversionEndsAsWithoutIt) {
  struct Case {
    std::string input;
    std::vector<std::string> words;
    std::string said;
  };
  // The first record is the one whose pair is accepted when named as 2,1 in the test above;
  // without names it gives the program nothing to choose by.
  const Case cases[] = {
      {"quake.v2",
       {"rotd"},
       "*No RotD spectra of quake.v2: no known horizontal pair; name two channels with rotd=A,B"},
      {"quake.v0",
       {"rotd=1,2", "fourier"},
       "*No RotD spectra of quake.v0: channel 1 holds no acceleration at a constant interval"},
      {"quake.v0",
       {"fourier"},
       "*No Fourier spectra of quake.v0: it has no acceleration at a constant interval"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input + " " + c.words.front());
    E2eRun plain, run;
    write_file(c.input, example(c.input));
    plain.run({c.input, "overwrite"});
    std::vector<std::string> args = {c.input, "overwrite"};
    args.insert(args.end(), c.words.begin(), c.words.end());
    run.run(args);
    // Compared with a run without the words, not with a fixed status, so the case holds whatever
    // the plain conversion returns.
    EXPECT_EQ(run.result.status, plain.result.status) << run.result.output;
    EXPECT_TRUE(has(run.file("tabulex.log"), c.said + "\n")) << run.file("tabulex.log");
    // The log has the message in full, the screen only its first `kScreenWidth` characters.
    EXPECT_TRUE(has(run.result.output, c.said.substr(0, kScreenWidth)));
    // The first six characters are "quake." for both inputs.
    EXPECT_FALSE(fs::exists(c.input.substr(0, 6) + "rotd.csv"));
    EXPECT_FALSE(fs::exists(c.input.substr(0, 6) + "fas.csv"));
  }
}

TEST(RotdFourierWords, ABadPairEndsTheRunBeforeConvertingAndIsAUsageErrorInTheBatch) {
  for (const char* word : {"rotd=1", "rotd=3,3", "rotd=x,2"}) {
    SCOPED_TRACE(word);
    E2eRun single;
    write_file("quake.v2", example("quake.v2"));
    single.run({"quake.v2", word});
    EXPECT_EQ(single.result.status, 1);
    // `rfind` from position 0 can match only at the very start, so the message must open with the
    // word as it was typed.
    EXPECT_EQ(single.result.output.rfind("*" + std::string(word) + " ", 0), 0u)
        << single.result.output;
    // The first line break is also the last character, so the output is a single line.
    EXPECT_EQ(single.result.output.find('\n'), single.result.output.size() - 1);
    // Not even a log is left. This has to be checked before the second run below.
    EXPECT_EQ(single.files(), std::vector<std::string>{"quake.v2"});
    single.run({"-o", "out", word, "quake.v2"});
    // With `-o` the same word gives status 2 instead of 1, and the output directory is not
    // created.
    EXPECT_EQ(single.result.status, 2);
    EXPECT_EQ(single.result.output.rfind("*" + std::string(word) + " ", 0), 0u);
    EXPECT_FALSE(fs::exists("out"));
  }
}

TEST(RotdFourierWords, TheBatchHandsTheWordsToEveryRecord) {
  E2eRun run;
  write_file("quake.v2", example("quake.v2"));
  write_file("ci.abc.v1", cosmos_pair("360"));
  // The batch puts each record's files into a directory named after the input, extension included,
  // while the files themselves use the name without it.
  run.run({"-o", "out", "rotd=1,3", "fourier", "quake.v2"});
  EXPECT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_TRUE(fs::exists("out/quake.v2/quake.rotd.csv"));
  EXPECT_TRUE(fs::exists("out/quake.v2/quake.fas.csv"));
  // No channels are named here, so the batch too has to find the pair from the azimuths 90 and
  // 360.
  run.run({"-o", "out2", "rotd", "ci.abc.v1"});
  EXPECT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_TRUE(fs::exists("out2/ci.abc.v1/ci.abc.rotd.csv"));
}

}  // namespace
}  // namespace tabulex::testing
