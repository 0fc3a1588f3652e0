// Data fields that are no number: NaN in the column files, reported, and the run ends with 1.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_run.h"
#include "e2e/loaded_columns.h"
#include "fixtures/record_builder.h"
#include "fixtures/render.h"
#include "fixtures/spectra_builder.h"

namespace tabulex::testing {
namespace {

namespace fs = std::filesystem;
namespace fx = tabulex::fixtures;

// The example volume 2 record with field `k` (from 0, 10 columns) of input line `lineNo`
// (from 1) replaced by `text`, for each replacement; lines shorter than the field are padded.
struct Replacement {
  size_t lineNo;
  size_t k;
  std::string text;
};

std::string damaged_example(const std::vector<Replacement>& replacements) {
  std::string record = read_file(fs::path(TABULEX_SOURCE_DIR) / "examples" / "quake.v2");
  for (const Replacement& r : replacements) {
    size_t start = 0;
    for (size_t i = 1; i < r.lineNo; ++i) start = record.find('\n', start) + 1;
    record.replace(start + r.k * 10, r.text.size(), r.text);
  }
  return record;
}

// Line 47 is the first data line of channel 1's acceleration; 111 of its velocity.
constexpr size_t kFirstAccLine = 47;
constexpr size_t kFirstVelLine = 111;

TEST(BadValues, AreNaNReportedAndEndTheRunWithStatus1) {
  const std::vector<Replacement> bad = {
      {kFirstAccLine, 1, "    -0.04O"},     {kFirstAccLine, 2, "       1,5"},
      {kFirstAccLine + 1, 0, "     1.2.3"}, {kFirstAccLine + 1, 7, "         -"},
      {kFirstVelLine, 3, "          "},     {kFirstVelLine, 4, "   1 2.345"},
  };
  // Accepted forms beside them are no report.
  std::vector<Replacement> all = bad;
  all.push_back({kFirstAccLine + 2, 0, "  1.5d-003"});
  all.push_back({kFirstAccLine + 2, 1, "    1.5-03"});
  all.push_back({kFirstAccLine + 2, 2, "   1.5E+02"});
  // The same with `plot`, where the copy loop also reads the values as numbers.
  for (const std::vector<std::string>& words : {std::vector<std::string>{}, {"plot"}}) {
    SCOPED_TRACE(words.empty() ? "no word" : words[0]);
    E2eRun run;
    write_file("quake.v2", damaged_example(all));
    std::vector<std::string> args = {"quake.v2"};
    args.insert(args.end(), words.begin(), words.end());
    run.run(args);
    EXPECT_EQ(run.result.status, 1);
    const std::vector<std::string> reports = {
        "*Bad value in file quake.v2, line 47 (Chn 1 acceleration): \"    -0.04O\"",
        "*Bad value in file quake.v2, line 47 (Chn 1 acceleration): \"       1,5\"",
        "*Bad value in file quake.v2, line 48 (Chn 1 acceleration): \"     1.2.3\"",
        "*Bad value in file quake.v2, line 48 (Chn 1 acceleration): \"         -\"",
        "*Bad value in file quake.v2, line 111 (Chn 1 velocity): \"          \" (field 4 of 8)",
        "*Bad value in file quake.v2, line 111 (Chn 1 velocity): \"   1 2.345\"",
    };
    const std::string log = run.file("tabulex.log");
    size_t at = 0;
    for (const std::string& report : reports) {
      at = log.find(report + "\n", at);
      ASSERT_NE(at, std::string::npos) << report << "\nin\n" << log;
      EXPECT_NE(run.result.output.find(report.substr(0, kScreenWidth)), std::string::npos);
    }
    EXPECT_EQ(log.find("more bad values"), std::string::npos);
    // Every file is written and loads whole, each bad value NaN under its own heading, and
    // the accepted exponent forms written as the numbers they mean.
    const auto acc = load_columns(run.file("quake.acc"), "quake.acc");
    const auto vel = load_columns(run.file("quake.vel"), "quake.vel");
    load_columns(run.file("quake.dis"), "quake.dis");
    EXPECT_TRUE(fs::exists("Chn003v2.Hdr"));
    ASSERT_GT(acc.size(), 18u);
    const std::pair<size_t, std::string> accChannel1[] = {
        {1, "NaN"},     {2, "NaN"},     {8, "NaN"},     {15, "NaN"},
        {16, "0.0015"}, {17, "0.0015"}, {18, "1.5E+02"}};
    for (const auto& [sample, text] : accChannel1) EXPECT_EQ(acc[sample][1], text) << sample;
    EXPECT_EQ(vel[3][1], "NaN");
    EXPECT_EQ(vel[4][1], "NaN");
    EXPECT_NE(run.file("quake.acc").find("\n   0.020         NaN      0.328     -0.613\n"),
              std::string::npos);
  }
}

// Forms the reader accepts but other readers take otherwise are written as the numbers they
// mean; the run is clean, and a text wider than the field widens the whole column.
TEST(BadValues, OtherWrittenFormsAreWrittenAsTheNumbersTheyMean) {
  E2eRun run;
  write_file("quake.v2", damaged_example({{kFirstAccLine, 0, "      1234"},
                                          {kFirstAccLine, 1, "    -1.5+2"},
                                          {kFirstAccLine, 2, "-1.2345-20"}}));
  run.run({"quake.v2"});
  EXPECT_EQ(run.result.status, 0) << run.result.output;
  const auto acc = load_columns(run.file("quake.acc"), "quake.acc");
  ASSERT_GT(acc.size(), 3u);
  EXPECT_EQ(acc[0][1], "1.234");
  EXPECT_EQ(acc[1][1], "-150");
  EXPECT_EQ(acc[2][1], "-1.2345e-20");
  EXPECT_EQ(acc[3][1], "-0.012");
  // Shorter texts in the widened column are padded on the right, as in any column of mixed
  // widths.
  EXPECT_EQ(line_of(run.file("quake.acc"), 3), "   0.040  -1.2345e-20      0.370      -0.700 ");
}

TEST(BadValues, TheFirstTenAreShownThenHowManyMore) {
  std::vector<Replacement> bad;
  for (size_t i = 0; i < 13; ++i) bad.push_back({kFirstAccLine + i, 0, "       ..."});
  E2eRun run;
  write_file("quake.v2", damaged_example(bad));
  run.run({"quake.v2"});
  EXPECT_EQ(run.result.status, 1);
  const std::string log = run.file("tabulex.log");
  size_t shown = 0;
  for (size_t at = log.find("*Bad value"); at != std::string::npos;
       at = log.find("*Bad value", at + 1)) {
    ++shown;
  }
  EXPECT_EQ(shown, 10u);
  EXPECT_NE(log.find("*Bad value in file quake.v2, line 56 (Chn 1 acceleration)"),
            std::string::npos);
  // The total closes the run's lines.
  EXPECT_TRUE(log.ends_with("*3 more bad values in file quake.v2\n")) << log;
  // Those not shown are NaN as well: lines 47 to 59 begin with samples 0, 8, ..., 96.
  const auto acc = load_columns(run.file("quake.acc"), "quake.acc");
  ASSERT_GT(acc.size(), 96u);
  for (size_t i = 0; i < 13; ++i) EXPECT_EQ(acc[8 * i][1], "NaN") << 8 * i;
}

TEST(BadValues, MoreThanTheLimitOfCountedErrorsDoNotStopTheRun) {
  // nerrmsg stops a run at 100 counted errors; bad values are not counted.
  std::vector<Replacement> bad;
  for (size_t i = 0; i < 60; ++i) {
    bad.push_back({kFirstAccLine + i, 0, "         x"});
    bad.push_back({kFirstAccLine + i, 1, "         y"});
  }
  E2eRun run;
  write_file("quake.v2", damaged_example(bad));
  run.run({"quake.v2"});
  EXPECT_EQ(run.result.status, 1);
  EXPECT_TRUE(run.file("tabulex.log").ends_with("*110 more bad values in file quake.v2\n"));
  EXPECT_TRUE(fs::exists("quake.dis"));
}

// "NaN" is wider than a field of 2 columns: the whole column widens, so every row keeps one
// width and the columns stay aligned.
TEST(BadValues, ANarrowColumnWidensForNaN) {
  fx::RecordOptions options;
  options.volume = 0;
  options.npts = {20};
  options.format = "(40i2)";
  fx::Record v0 = fx::build_record(options);
  v0.channels[0].section("V0").values.set(1, " x");
  E2eRun run;
  fx::write_file("abc.v0", v0);
  run.run({"abc.v0"});
  EXPECT_EQ(run.result.status, 1);
  EXPECT_NE(run.file("tabulex.log").find("(Chn 1 counts): \" x\"\n"), std::string::npos);
  const std::string vc0 = run.file("abc.vc0");
  EXPECT_EQ(line_of(vc0, 2).size(), line_of(vc0, 1).size()) << vc0;
  const auto rows = load_columns(vc0, "abc.vc0");
  ASSERT_EQ(rows.size(), 20u);
  EXPECT_EQ(rows[1][1], "NaN");
  EXPECT_EQ(rows[0][1],
            std::string(without_leading_blanks(v0.channels[0].section("V0").values.at(0))));
}

// A volume 3 channel that ends after 2 of its 3 damping blocks: the third damping's columns are
// NaN in every spectra file, and every file loads whole.
TEST(BadValues, MissingDampingBlocksOfAVolume3FileAreNaN) {
  fx::SpectraOptions options;
  options.periods = 5;
  options.blocks = 2;
  E2eRun run;
  fx::write_file("abc.v3", fx::build_spectra(options));
  run.run({"abc.v3"});
  EXPECT_EQ(run.result.status, 0) << run.result.output;
  for (const char* name : {"abc.Sa", "abc.Sv", "abc.Sd", "abc.PSV"}) {
    const auto rows = load_columns(run.file(name), name);
    ASSERT_EQ(rows.size(), 5u) << name;
    for (const auto& row : rows) {
      ASSERT_EQ(row.size(), 10u) << name;
      for (size_t c = 1; c < 10; ++c) EXPECT_EQ(row[c] == "NaN", c > 6) << name << " column " << c;
    }
  }
}

}  // namespace
}  // namespace tabulex::testing
