#include "response/computed_spectra_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "spectra/spectra_fixture.h"

namespace tabulex::testing {
namespace {

// A table whose values say where they stand: 1000 * (damping index + 1) + period index + 1,
// scaled by `scale`.
model::Spectrum coded(const char* kind, double scale) {
  model::Spectrum t;
  t.kind = *spectrum_kind(kind);
  t.periods = {0.04, 0.5, 13.0};
  t.dampings = {0.0, 0.05};
  t.values = {{1001 * scale, 1002 * scale, 1003 * scale},
              {2001 * scale, 2002 * scale, 2003 * scale}};
  return t;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

class ComputedSpectraFileTest : public SpectraTest {};

// The volume 3 layout: period column, then damping by damping the channels, the same headings.
TEST_F(ComputedSpectraFileTest, VolumeThreeLayoutWithFiveSignificantDigits) {
  const model::Spectrum a = coded("Sa", 1), b = coded("Sa", 1e-6);
  write_computed_spectra_file(run, SpectrumKind::Sa, {{1, &a}, {12, &b}}, "quake.v2");
  const std::vector<std::string> lines = lines_of(read_file("quake.Sa"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "    Prd  Sa00%Ch01  Sa00%Ch12  Sa05%Ch01  Sa05%Ch12");
  EXPECT_EQ(lines[1], "  0.040  1001.0000  0.0010010  2001.0000  0.0020010");
  EXPECT_EQ(lines[3].size(), lines[0].size());
  EXPECT_EQ(console.output(),
            " File quake.Sa     prepared with  4 columns of Sa spectra data, prds in Col 1.\n");
  EXPECT_NE(log().find(" File quake.Sa     prepared with  4 columns"), std::string::npos);
}

TEST_F(ComputedSpectraFileTest, ChannelsAbove99TakeThreeDigitsAndWiderColumns) {
  const model::Spectrum a = coded("PSV", 1), b = coded("PSV", 2);
  write_computed_spectra_file(run, SpectrumKind::PSV, {{7, &a}, {123, &b}}, "big.v1");
  const std::vector<std::string> lines = lines_of(read_file("big.PSV"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(words_of(lines[0]), (std::vector<std::string>{"Prd", "Psv00%Ch007", "Psv00%Ch123",
                                                          "Psv05%Ch007", "Psv05%Ch123"}));
  // Every heading ends where the values under it end.
  for (const std::string& line : lines) EXPECT_EQ(line.size(), 7u + 4 * 12) << line;
  EXPECT_EQ(lines[2].substr(7 + 12, 12), "   2004.0000");
}

// Any grid: periods shown with as many decimals as tell them apart, a damping that is no whole
// percent with its decimals, period 0 as a row; headings widen their columns and stay above
// their values.
TEST_F(ComputedSpectraFileTest, AFineGridShowsEveryPeriodAndDampingApart) {
  model::Spectrum a;
  a.kind = SpectrumKind::PSA;
  a.periods = {0, 0.01, 0.0107, 0.0115, 120};
  a.dampings = {0.025, 0.05};
  a.values.assign(2, std::vector<double>(5, 12.5));
  write_computed_spectra_file(run, SpectrumKind::PSA, {{3, &a}}, "q.v1");
  const std::vector<std::string> lines = lines_of(read_file("q.PSA"));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(words_of(lines[0]), (std::vector<std::string>{"Prd", "Psa02.5%Ch03", "Psa05%Ch03"}));
  std::vector<std::string> periods;
  for (size_t k = 1; k < lines.size(); ++k) periods.push_back(words_of(lines[k])[0]);
  EXPECT_EQ(periods,
            (std::vector<std::string>{"0.0000", "0.0100", "0.0107", "0.0115", "120.0000"}));
  for (const std::string& line : lines) EXPECT_EQ(line.size(), lines[0].size()) << line;
  EXPECT_EQ(lines[0].find("Psa05%Ch03") + 10, lines[0].size());
}

TEST_F(ComputedSpectraFileTest, AnInputWithoutDotNamesTheFileByItsWholeName) {
  const model::Spectrum a = coded("Sd", 1);
  write_computed_spectra_file(run, SpectrumKind::Sd, {{1, &a}}, "record");
  EXPECT_EQ(lines_of(read_file("record.Sd")).size(), 4u);
}

// A name taken by a directory cannot become the file: the run ends, naming it.
TEST_F(ComputedSpectraFileTest, AFileThatCannotBeOpenedEndsTheRunNamingIt) {
  std::filesystem::create_directory("quake.Sv");
  const model::Spectrum a = coded("Sv", 1);
  const std::optional<Stop> stop = stop_of([&] {
    write_computed_spectra_file(run, SpectrumKind::Sv, {{1, &a}}, "quake.v2");
  });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->status(), 1);
  EXPECT_NE(console.output().find("*Couldnt open spectra file: quake.Sv\n"), std::string::npos);
}

}  // namespace
}  // namespace tabulex::testing
