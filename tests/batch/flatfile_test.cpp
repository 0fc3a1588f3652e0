#include "batch/flatfile.h"

#include <gtest/gtest.h>

#include <map>

#include "test_support/csv_reader.h"
#include "test_support/scratch_dir.h"

namespace tabulex::testing {
namespace {

namespace fs = std::filesystem;

CatalogueRow row_of(const std::string& input, const std::string& folder, const char* status,
                    const std::string& stations, const std::string& rotdChannels = "") {
  CatalogueRow row;
  row.input = input;
  row.folder = folder;
  row.status = status;
  row.stationChannels = stations;
  row.rotdChannels = rotdChannels;
  return row;
}

// The flatfile as a list of rows by column name.
std::vector<std::map<std::string, std::string>> rows_of(const std::string& text) {
  const CsvTable table = parse_csv(text);
  std::vector<std::map<std::string, std::string>> rows;
  for (size_t r = 1; r < table.size(); ++r) {
    EXPECT_EQ(table[r].size(), table[0].size()) << "row " << r;
    std::map<std::string, std::string> row;
    for (size_t c = 0; c < table[0].size() && c < table[r].size(); ++c) {
      row[table[0][c]] = table[r][c];
    }
    rows.push_back(row);
  }
  return rows;
}

// Spectra at three periods, RotD at two.
const FlatfileGrid kGrid = {{0.1, 0.15, 1}, {0.1, 1}};

// A record with its measures (two channels), PSA at three dampings and RotD at two; one that an
// earlier batch converted and whose measures are missing; one that failed; a file that is no
// record.
class Flatfile : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories("out/a");
    fs::create_directories("out/b/deeper");
    write_file("out/a/q.measures.csv",
               "station_channel,volume,pga,station\r\n1,2,356.1,\"Hill, north\"\r\n"
               "2,2,165.6,\r\n");
    write_file("out/a/q.PSA",
               "    Prd Psa00%Ch01 Psa00%Ch02 Psa04%Ch01 Psa04%Ch02 Psa10%Ch01 Psa10%Ch02\n"
               "  0.100     1.0000     2.0000     3.0000     4.0000     5.0000     6.0000\n"
               "  0.150     1.1000     2.1000     3.1000 1.2345e-05     5.1000     6.1000\n"
               "  1.000     1.2000     2.2000     3.2000     4.2000     5.2000     6.2000\n");
    write_file("out/a/q.rotd.csv",
               "period,damping,rotd50_psa,rotd100_psa\r\n0.1,0.05,7.5,9\r\n1,0.05,7.25,8\r\n"
               "0.1,0.1,1,1\r\n1,0.1,1,1\r\n");
    rows_ = {row_of("in/a.v2", "a", kConverted, "1 2", "2 1"),
             row_of("in/b.v2", "b/deeper", kUnchanged, "7 9"), row_of("in/c.v2", "c", kFailed, "1"),
             row_of("in/notes.txt", "", kNotRecord, "")};
  }
  ScratchDir dir_;
  std::vector<CatalogueRow> rows_;
};

TEST_F(Flatfile, ARowPerChannelWithTheMeasuresThePsaNearFivePercentAndThePairsRotd) {
  std::vector<std::string> problems;
  const std::string text = flatfile_text("out", rows_, kGrid, problems);
  EXPECT_TRUE(problems.empty());
  const CsvTable table = parse_csv(text);
  ASSERT_FALSE(table.empty());
  const std::vector<std::string>& header = table.front();
  EXPECT_EQ(std::vector<std::string>(header.begin(), header.begin() + 4),
            (std::vector<std::string>{"folder", "input", "status", "station_channel"}));
  EXPECT_EQ(std::vector<std::string>(header.end() - 5, header.end()),
            (std::vector<std::string>{"psa_0.100", "psa_0.150", "psa_1.000", "rotd50_0.100",
                                      "rotd50_1.000"}));

  const auto rows = rows_of(text);
  ASSERT_EQ(rows.size(), 4u);  // two channels of a, two of b; c and the notes have none
  const std::map<std::string, std::string>& first = rows[0];
  EXPECT_EQ(first.at("folder"), "a");
  EXPECT_EQ(first.at("status"), "converted");
  EXPECT_EQ(first.at("station"), "Hill, north");
  EXPECT_EQ(first.at("pga"), "356.1");
  EXPECT_EQ(first.at("header_line"), "");  // a column of today's measures this table lacks
  // 4 % is the damping nearest 5 %; the values come as written.
  EXPECT_EQ(first.at("psa_0.100"), "3.0000");
  EXPECT_EQ(rows[1].at("psa_0.150"), "1.2345e-05");
  for (size_t r : {0, 1}) {
    EXPECT_EQ(rows[r].at("rotd50_0.100"), "7.5") << r;
    EXPECT_EQ(rows[r].at("rotd50_1.000"), "7.25") << r;
  }
  // Converted by an earlier batch, it reads as it was written; without measures, the catalogue
  // still names its channels.
  for (size_t r : {2, 3}) {
    EXPECT_EQ(rows[r].at("folder"), "b/deeper");
    EXPECT_EQ(rows[r].at("status"), "converted");
    EXPECT_EQ(rows[r].at("pga"), "");
    EXPECT_EQ(rows[r].at("psa_1.000"), "");
    EXPECT_EQ(rows[r].at("rotd50_1.000"), "");
  }
  EXPECT_EQ(rows[2].at("station_channel"), "7");
  EXPECT_EQ(rows[3].at("station_channel"), "9");
}

TEST_F(Flatfile, AChannelOutsideThePairHasNoRotdAndADamagedFileIsNamed) {
  rows_[0].rotdChannels = "2 3";
  write_file("out/a/q.PSA", "    Prd Psa05%Ch01\n  0.100  1.0  2.0\n");
  write_file("out/b/deeper/b.measures.csv", "station_channel,pga\r\n7,\"unclosed\r\n");
  std::vector<std::string> problems;
  const auto rows = rows_of(flatfile_text("out", rows_, kGrid, problems));
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "*Left out of the flatfile: out/a/q.PSA has a line 2 that is no row of "
                          "periods and values",
                          "*Left out of the flatfile: out/b/deeper/b.measures.csv is no CSV "
                          "table"}));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].at("rotd50_0.100"), "");
  EXPECT_EQ(rows[1].at("rotd50_0.100"), "7.5");
  EXPECT_EQ(rows[0].at("psa_0.100"), "");

  // A table of another grid's periods fills no column.
  problems.clear();
  const auto other = rows_of(flatfile_text("out", rows_, {{}, {0.1, 0.5, 1}}, problems));
  EXPECT_EQ(problems.at(0),
            "*Left out of the flatfile: out/a/q.rotd.csv holds 2 periods at the damping nearest "
            "5 %, not the grid's 3");
  EXPECT_EQ(other.at(1).at("rotd50_0.100"), "");
  EXPECT_EQ(other.at(1).count("psa_0.100"), 0u);  // no spectra asked for
}

}  // namespace
}  // namespace tabulex::testing
