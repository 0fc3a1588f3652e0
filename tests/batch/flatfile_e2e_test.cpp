// The flatfile of a batch on the built program: one row per channel of every record that wrote
// its files, the same whether its rows were written afresh or kept, and read by pandas.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "report/page_facts.h"
#include "test_support/batch_process.h"
#include "test_support/csv_reader.h"
#include "test_support/format_fixtures.h"

namespace tabulex::testing {
namespace {

// What tests/batch/flatfile_check.py prints of the flatfile, line by line; empty when pandas
// is missing.
std::vector<std::string> pandas_facts(const fs::path& flatfile) {
  const std::string command = std::string("'") + TABULEX_PYTHON + "' '" + TABULEX_SOURCE_DIR +
                              "/tests/batch/flatfile_check.py' '" + flatfile.string() + "' 2>&1";
  std::vector<std::string> lines;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return lines;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    std::string line = buffer;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(line);
  }
  const int status = pclose(pipe);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return {};
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  return lines;
}

TEST(FlatfileE2e, ShardsAndTheWholeBatchWriteOneRowPerChannelThatPandasReads) {
  if (!single_run_opens_any_path()) GTEST_SKIP() << "the single run opens no input by its path";
  if (!python_available()) GTEST_SKIP() << "python3 is needed to read the flatfile";
  ScratchDir dir;
  make_record("in/a.v2", {"v2", "--npts", "400"});
  make_record("in/b.v2", {"v2", "--channels", "2", "--stations", "7,12", "--npts", "300"});
  make_record("in/raw.v0", {"v0", "--npts", "200"});
  make_record("in/trunc.v2", {"v2", "--npts", "100", "--truncate-in", "ch1.A.data"});
  const std::vector<std::string> words = {"measures", "spectra"};
  auto batch = [&](std::vector<std::string> args) {
    args.insert(args.begin(), words.begin(), words.end());
    args.insert(args.begin(), {"-o", "out"});
    args.push_back("in");
    return run_tabulex(args, "", 120);
  };
  // The truncated record, the second in path order, fails in the first shard.
  EXPECT_EQ(batch({"--shard", "1/2"}).status, 0);
  EXPECT_EQ(batch({"--shard", "2/2"}).status, 1);
  EXPECT_TRUE(fs::exists("out/flatfile-1-of-2.csv"));
  EXPECT_TRUE(fs::exists("out/flatfile-2-of-2.csv"));

  const BinaryResult whole = batch({});
  EXPECT_EQ(whole.status, 1) << whole.output;
  EXPECT_FALSE(fs::exists("out/flatfile-1-of-2.csv"));
  EXPECT_FALSE(fs::exists("out/flatfile-2-of-2.csv"));
  const std::string first = read_file("out/flatfile.csv");

  // Channels of a (3), b (2) and raw (3); the failed record has none. Every measure and every
  // period's PSA reads as numbers; volume 0 channels leave the acceleration columns empty.
  const std::vector<std::string> facts = pandas_facts("out/flatfile.csv");
  if (!facts.empty()) {
    EXPECT_EQ(facts.front(), "rows 8");
    for (const std::string& fact : facts)
      EXPECT_EQ(fact.rfind("notnumeric", 0), std::string::npos) << fact;
  }
  const CsvTable table = parse_csv(first);
  ASSERT_EQ(table.size(), 9u);
  const auto column = [&](const std::string& name) {
    for (size_t c = 0; c < table[0].size(); ++c) {
      if (table[0][c] == name) return c;
    }
    ADD_FAILURE() << "no column " << name;
    return size_t(0);
  };
  EXPECT_EQ(table[0].size(), 3 + 28 + 91u);  // the measures and the default grid's 91 periods
  EXPECT_EQ(table[0][column("psa_0.040")], "psa_0.040");
  EXPECT_EQ(table[0][column("psa_13.000")], "psa_13.000");
  for (size_t r = 1; r < table.size(); ++r) {
    const bool raw = table[r][column("input")] == "in/raw.v0";
    EXPECT_EQ(table[r][column("psa_0.460")].empty(), raw) << r;
  }

  // The catalogue's largest PGA is the largest of the record's rows, on its channel.
  const auto rows = read_catalogue_rows("out/catalogue.csv");
  for (const char* input : {"in/a.v2", "in/b.v2"}) {
    const CsvRow& row = rows.at(input);
    double most = -1;
    std::string channel;
    for (size_t r = 1; r < table.size(); ++r) {
      if (table[r][column("input")] != input) continue;
      const double pga = std::stod(table[r][column("pga")]);
      if (pga > most) most = pga, channel = table[r][column("station_channel")];
    }
    EXPECT_EQ(std::stod(row.at("pga_max")), most) << input;
    EXPECT_EQ(row.at("pga_channel"), channel) << input;
  }
  EXPECT_EQ(rows.at("in/raw.v0").at("pga_max"), "");

  // Run again: the records are unchanged and keep their rows, byte for byte.
  const BinaryResult again = batch({});
  EXPECT_NE(again.output.find("3 unchanged"), std::string::npos) << again.output;
  EXPECT_EQ(read_file("out/flatfile.csv"), first);
}

// On the rows of the pair's two channels, the RotD50 columns copy the 5 % RotD50 of the record's
// own RotD file at every period of the grid; the record's other channels leave them empty.
TEST(FlatfileE2e, RotdColumnsAreTheFivePercentRotd50OfTheRecordsPair) {
  if (!single_run_opens_any_path()) GTEST_SKIP() << "the single run opens no input by its path";
  ScratchDir dir;
  make_record("own/a.v2", {"v2", "--npts", "400"});
  const std::string ns = format_fixture("knet.ns");
  fs::create_directory("knet");
  write_file("knet/XYZ0010301021305.NS", ns);
  write_file("knet/XYZ0010301021305.EW", with_line(ns, 13, "Dir.              E-W"));
  const struct {
    const char* input;
    const char* pairWord;
    const char* rotdFile;
  } cases[] = {
      {"own", "rotd=1,2", "out/a.v2/a.rotd.csv"},  // the program's own files name no direction
      {"knet", "rotd", "out/XYZ0010301021305/xyz0010301021305.rotd.csv"},  // found by direction
  };
  for (const auto& c : cases) {
    fs::remove_all("out");
    const BinaryResult run = run_tabulex(
        {"-o", "out", "measures", "spectra", c.pairWord, "periods=0.1,0.5,2", c.input}, "", 120);
    ASSERT_EQ(run.status, 0) << run.output;
    const CsvTable flat = parse_csv(read_file("out/flatfile.csv"));
    const CsvTable rotd = parse_csv(read_file(c.rotdFile));
    ASSERT_GE(flat.size(), 3u) << c.input;
    const std::vector<std::string>& head = flat[0];
    const size_t first = head.size() - 3;
    EXPECT_EQ(std::vector<std::string>(head.begin() + long(first), head.end()),
              (std::vector<std::string>{"rotd50_0.100", "rotd50_0.500", "rotd50_2.000"}));
    const size_t channelColumn =
        size_t(std::find(head.begin(), head.end(), "station_channel") - head.begin());
    for (size_t r = 1; r < flat.size(); ++r) {
      const bool inPair = flat[r][channelColumn] == "1" || flat[r][channelColumn] == "2";
      for (size_t k = first; k < head.size(); ++k) {
        std::string expected;
        for (size_t t = 1; inPair && t < rotd.size(); ++t) {
          if (std::stod(rotd[t][1]) == 0.05 &&
              std::abs(std::stod(rotd[t][0]) - std::stod(head[k].substr(7))) < 1e-9) {
            expected = rotd[t][2];
          }
        }
        EXPECT_FALSE(inPair && expected.empty()) << c.input << " " << head[k];
        EXPECT_EQ(flat[r][k], expected) << c.input << " row " << r << " " << head[k];
      }
    }
    EXPECT_EQ(rotd[0][2], "rotd50_psa");
    for (const auto& [input, row] : read_catalogue_rows("out/catalogue.csv")) {
      EXPECT_EQ(row.at("rotd_channels"), "1 2") << input;
    }
    if (python_available()) {
      for (const std::string& fact : pandas_facts("out/flatfile.csv")) {
        EXPECT_EQ(fact.rfind("notnumeric", 0), std::string::npos) << c.input << " " << fact;
      }
    }
  }
}

}  // namespace
}  // namespace tabulex::testing
