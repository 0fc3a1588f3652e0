/*
 * Checks the choice of two horizontal channels and the CSV text of RotD spectra made from them.
 * Synthetic channels are gathered into a record; find_pair is tried on it directly, and
 * write_rotd_csv is then run on whole records. The numbers in the CSV are compared with those
 * rotd_spectra gives for the same two channels, so these tests cover selection and formatting, not
 * the spectra themselves.
 */
#include "rotd/rotd_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "rotd/horizontal_pair.h"
#include "rotd/rotd_spectra.h"
#include "test_support/csv_reader.h"

namespace tabulex::rotd {
namespace {

// Builds a channel with one section: a 1.7 Hz sine under a half-sine envelope that starts at zero
// and, with the default 400 samples of 0.01 s, peaks at 2 s. Different phases keep two channels
// from being multiples of each other. An empty azimuth or horizontal flag stands for missing
// metadata.
model::Channel channel(int staChn, std::optional<double> azimuth, std::optional<bool> horizontal,
                       double phase, size_t n = 400, double dt = 0.01) {
  model::Channel c;
  c.staChn = staChn;
  c.metadata.azimuth = azimuth;
  c.metadata.horizontal = horizontal;
  model::Section s;
  s.dt = dt;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) * dt;
    s.values.push_back(std::sin(std::numbers::pi * t / (double(n) * dt)) *
                       std::sin(2 * std::numbers::pi * 1.7 * t + phase));
  }
  s.count = n;
  c.sections.push_back(std::move(s));
  return c;
}

// The tests rely on both names: the input path appears in the refusal line, the stem in the name
// of the CSV.
model::Record record_of(std::vector<model::Channel> channels) {
  model::Record r;
  r.input = "/data/pair.v2";
  r.stem = "pair";
  r.channels = std::move(channels);
  return r;
}

TEST(HorizontalPair, FoundByMetadataOrByNumberElseRefusedWithAReason) {
  // Shares azimuth 0 with north, so it too is 92 degrees from east; only the horizontal flag rules
  // it out.
  const auto up = channel(1, 0.0, false, 0);
  const auto north = channel(2, 0.0, true, 1);
  // At 92 degrees rather than 90, it uses part of the 5 degree tolerance.
  const auto east = channel(3, 92.0, true, 2);
  const auto oblique = channel(4, 45.0, true, 3);
  const auto unknown = channel(5, std::nullopt, std::nullopt, 4);
  auto velocity = channel(6, std::nullopt, std::nullopt, 5);
  velocity.sections[0].kind = SectionKind::velocity;
  auto coarse = channel(7, std::nullopt, std::nullopt, 6, 400, 0.02);
  auto broken = channel(8, std::nullopt, std::nullopt, 7);
  // Index 3 is the fourth sample, which the refusal counts from 1 as value 4.
  broken.sections[0].values[3] = std::nan("");
  const model::Record record =
      record_of({up, north, east, oblique, unknown, velocity, coarse, broken});
  struct Case {
    std::vector<model::Channel> channels;
    std::optional<std::array<int, 2>> named;
    int first, second;  // 0 when refused
    std::string why;
  };
  // Without named channels the metadata must settle the pair: oblique is 45 and 47 degrees from
  // north and east, so 2 and 3 remain. Named channels keep the order given, and channel 5 is
  // accepted without an azimuth, but 2 and 4 are refused because their known azimuths are 45
  // degrees apart.
  const std::vector<Case> cases = {
      {{up, north, east}, std::nullopt, 2, 3, ""},
      {{up, oblique, north, east}, std::nullopt, 2, 3, ""},
      {{up, north, oblique}, std::nullopt, 0, 0, "not 90 +/- 5 degrees apart"},
      {{up, north, unknown}, std::nullopt, 0, 0, "name two channels with rotd=A,B"},
      {record.channels, std::array{5, 3}, 5, 3, ""},
      {record.channels, std::array{3, 2}, 3, 2, ""},
      {record.channels, std::array{2, 4}, 0, 0, "not 90 +/- 5 degrees apart"},
      {record.channels, std::array{2, 9}, 0, 0, "no channel 9"},
      {record.channels, std::array{2, 2}, 0, 0, "named twice"},
      {record.channels, std::array{2, 6}, 0, 0, "channel 6 holds no acceleration"},
      {record.channels, std::array{2, 7}, 0, 0, "no common positive interval"},
      {record.channels, std::array{2, 8}, 0, 0, "channel 8 has value 4 that is no number"},
  };
  for (const Case& c : cases) {
    const model::Record r = record_of(c.channels);
    const HorizontalPair pair = find_pair(r, c.named);
    if (c.first) {
      // Must be an ASSERT: it leaves the test before the pointers of a refused pair are
      // dereferenced.
      ASSERT_EQ(pair.error, "");
      EXPECT_EQ(pair.first->staChn, c.first);
      EXPECT_EQ(pair.second->staChn, c.second);
    } else {
      EXPECT_EQ(pair.first, nullptr);
      EXPECT_NE(pair.error.find(c.why), std::string::npos) << pair.error;
      EXPECT_EQ(pair.error.find('\n'), std::string::npos);
    }
  }
}

TEST(RotdFile, ARowPerDampingAndPeriodUnderTheHeading) {
  const model::Record record =
      record_of({channel(1, 0.0, false, 0), channel(2, 0.0, true, 1), channel(3, 90.0, true, 2)});
  // Three periods and two dampings make six rows, seven with the heading.
  SpectrumGrid grid{{0, 0.1, 1}, {0.02, 0.05}};
  const CsvText csv = write_rotd_csv(record, grid);
  ASSERT_EQ(csv.error, "");
  EXPECT_EQ(csv.name, "pair.rotd.csv");
  // The file is read as RFC 4180 CSV, by a reader of the tests' own.
  const testing::CsvTable table = testing::parse_csv(csv.text);
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(table.front(),
            (std::vector<std::string>{"period", "damping", "rotd50_psa", "rotd100_psa",
                                      "rotd100_angle", "gm_psa", "rotd50_sd", "rotd100_sd"}));
  // Indexes 1 and 2 are the horizontal channels 2 and 3; the vertical one comes first in the
  // record and must be passed over.
  const std::vector<RotdRow> rows =
      rotd_spectra(record.channels[1].sections[0].values, record.channels[2].sections[0].values,
                   0.01, grid.periods, grid.dampings);
  ASSERT_EQ(table.size(), rows.size() + 1);
  for (size_t i = 0; i < rows.size(); ++i) {
    const RotdRow& row = rows[i];
    const std::vector<double> expected = {row.period,      row.damping,       row.rotd50_psa,
                                          row.rotd100_psa, row.rotd100_angle, row.gm_psa,
                                          row.rotd50_sd,   row.rotd100_sd};
    ASSERT_EQ(table[i + 1].size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
      // The tolerance is relative, so an expected zero, such as the first period, must read back
      // as exactly zero.
      EXPECT_NEAR(std::stod(table[i + 1][k]), expected[k], 1e-6 * std::fabs(expected[k]))
          << "row " << i + 1;
    }
  }
}

TEST(RotdFile, ARecordWithoutAPairGivesOneLineAndNoText) {
  // One channel without metadata can never form a pair.
  const model::Record record = record_of({channel(1, std::nullopt, std::nullopt, 0)});
  const CsvText csv = write_rotd_csv(record, default_spectrum_grid());
  EXPECT_EQ(csv.text, "");
  EXPECT_EQ(csv.error.rfind("*No RotD spectra of /data/pair.v2: ", 0), size_t(0)) << csv.error;
  EXPECT_EQ(csv.error.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace tabulex::rotd
