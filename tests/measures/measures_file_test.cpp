/*
 * Builds records in memory, has write_record_measures turn them into a CSV file and checks the
 * cells that come back. The fixture's written() makes the round trip: it writes, reads the file
 * again, compares the column names and returns one map of cells per data row, in file order. Its
 * helpers digital() and header() make channels whose text header has a length and a name line that
 * depend on the volume. Two tests go beyond the table, to the lines put out on the console and in
 * the log and to the Stop that ends a run.
 */
#include "measures/measures_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "response/response_spectra.h"
#include "response/spectrum_grid.h"
#include "spectra/spectra_fixture.h"
#include "test_support/csv_reader.h"
#include "test_support/model_sections.h"

namespace tabulex::testing {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A text header of `lines` lines where line `naming` names the channel.
std::vector<std::string> header(size_t lines, size_t naming, const std::string& name) {
  std::vector<std::string> text(lines, "Processing note");
  // Line numbers count from 1 here, so `naming` must lie between 1 and `lines`. The units go in
  // last: with naming equal to lines they would replace the name.
  text[naming - 1] = name;
  text[lines - 1] = "Units: cm/s2, seconds  ---  as processed";
  return text;
}

model::Channel digital(int staChn, int volume, std::vector<model::Section> sections) {
  model::Channel channel;
  channel.staChn = staChn;
  channel.volume = volume;
  channel.textHeader = header(volume == 0   ? 14
                              : volume == 1 ? 13
                                            : 25,
                              volume == 1 ? 7 : 8, "Record 17, \"north\" component  ");
  channel.sections = std::move(sections);
  return channel;
}

class MeasuresFileTest : public SpectraTest {
 protected:
  // The table written for `record`, each row by column name.
  std::vector<std::map<std::string, std::string>> written(const model::Record& record) {
    write_record_measures(run, record, "rec.v2");
    const CsvTable table = parse_csv(read_file("rec.measures.csv"));
    // The whole first row is compared, so a column that is added, renamed or moved fails every
    // test that calls written().
    EXPECT_EQ(table.at(0),
              std::vector<std::string>(kMeasureColumnNames.begin(), kMeasureColumnNames.end()));
    std::vector<std::map<std::string, std::string>> rows;
    for (size_t r = 1; r < table.size(); ++r) {
      // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot
      // stand in a function that returns the rows.
      EXPECT_EQ(table[r].size(), table[0].size());
      std::map<std::string, std::string> row;
      for (size_t c = 0; c < table[r].size(); ++c) row[table[0][c]] = table[r][c];
      rows.push_back(row);
    }
    return rows;
  }

  // An empty cell makes std::stod throw, which fails the test, so a missing measure cannot pass
  // for zero.
  static double number(const std::string& text) { return std::stod(text); }

  // The order is that of the columns in the file. A new measure needs its name here at the same
  // place.
  const std::vector<std::string> kMeasureColumnNames = {"station_channel",
                                                        "volume",
                                                        "kind",
                                                        "header_line",
                                                        "units",
                                                        "points",
                                                        "interval",
                                                        "time_span",
                                                        "peak_value",
                                                        "pga",
                                                        "pga_time",
                                                        "pgv",
                                                        "pgd",
                                                        "arias_intensity",
                                                        "d5_75",
                                                        "d5_95",
                                                        "cav",
                                                        "housner_si",
                                                        "network",
                                                        "station",
                                                        "component",
                                                        "azimuth",
                                                        "start_time",
                                                        "latitude",
                                                        "longitude",
                                                        "event_time",
                                                        "magnitude",
                                                        "epicentral_distance"};
};

// The acceleration is the hand-worked signal of the ground motion tests.
TEST_F(MeasuresFileTest, VolumeTwoChannelWithItsIntegralsAndSpectrumIntensity) {
  model::Record record;
  record.volume = 2;
  record.channels.push_back(digital(
      7, 2,
      {testing::section_of("A", 0.5, {0, 2, -4, 0, 1}), testing::section_of("V", 0.5, {0, 1, -3}),
       testing::section_of("D", 0.5, {0.5, -0.25})}));
  const auto rows = written(record);
  ASSERT_EQ(rows.size(), 1u);
  const auto& row = rows[0];
  EXPECT_EQ(row.at("station_channel"), "7");
  EXPECT_EQ(row.at("volume"), "2");
  EXPECT_EQ(row.at("kind"), "digital");
  EXPECT_EQ(row.at("header_line"), "Record 17, \"north\" component");
  EXPECT_EQ(row.at("units"), "cm/s2, seconds");
  EXPECT_EQ(row.at("points"), "5");
  EXPECT_EQ(number(row.at("interval")), 0.5);
  // Five points span four intervals: 4 * 0.5 s.
  EXPECT_EQ(number(row.at("time_span")), 2.0);
  EXPECT_EQ(number(row.at("pga")), 4);
  EXPECT_EQ(number(row.at("pga_time")), 1.0);
  // Peaks are absolute values: the 3 comes from the velocity sample -3.
  EXPECT_EQ(number(row.at("pgv")), 3);
  EXPECT_EQ(number(row.at("pgd")), 0.5);
  EXPECT_NEAR(number(row.at("arias_intensity")), 3.141592653589793 * 10.25 / 1961.33, 1e-7);
  // The 5 % point lies at 0.25625 s and the 75 % point at 1.2109375 s, which leaves 0.9546875 s.
  // The 95 % point at 1.4671875 s gives 1.2109375 s for the next check, equal to the 75 % time by
  // coincidence.
  EXPECT_NEAR(number(row.at("d5_75")), 0.9546875, 1e-6);
  EXPECT_NEAR(number(row.at("d5_95")), 1.2109375, 1e-6);
  EXPECT_NEAR(number(row.at("cav")), 3.25, 1e-6);
  // The channel holds no spectra, so this value has to be derived from the acceleration. It is
  // checked for its sign alone, having no value worked by hand.
  EXPECT_GT(number(row.at("housner_si")), 0);
  // The entire output is compared, so any further message for a good record would fail here.
  EXPECT_EQ(console.output(),
            " File rec.measures.csv prepared with  1 rows of measures, one per channel.\n");
}

TEST_F(MeasuresFileTest, EachKindOfChannelGetsWhatItsVolumeHolds) {
  model::Record record;
  record.channels.push_back(digital(1, 0, {testing::section_of("V0", 0.01, {12, -40, 3})}));
  record.channels.push_back(digital(2, 1, {testing::section_of("A1", 0.02, {0, 5, -1})}));
  model::Channel film = digital(3, 1, {});
  film.film = true;
  // Times first, then values. The times are uneven, so the span is last minus first, 2.1 - 0.1 =
  // 2, and the peak is |-7.5|.
  film.pairs = {{0.1, 0.35, 0.6, 2.1}, {0, -7.5, 2, 1}};
  record.channels.push_back(film);
  model::Channel spectra = digital(4, 3, {});
  spectra.textHeader = header(30, 9, "Units: cm  ---  channel 004");
  record.channels.push_back(spectra);

  const auto rows = written(record);
  // The loop below indexes expect[] by row, so the counts have to agree before it starts.
  ASSERT_EQ(rows.size(), 4u);
  struct Expect {
    const char* kind;
    const char* points;
    const char* peak;
    const char* span;
    bool acceleration;
  };
  // Cells are compared as text, which also pins how numbers are written: "2" and not "2.0". The
  // film channel has a peak and a span, but its acceleration measures stay empty.
  const Expect expect[] = {{"digital", "3", "40", "0.02", false},
                           {"digital", "3", "5", "0.04", true},
                           {"film", "4", "7.5", "2", false},
                           {"spectra", "", "", "", false}};
  for (size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE("row " + std::to_string(r + 1));
    EXPECT_EQ(rows[r].at("kind"), expect[r].kind);
    EXPECT_EQ(rows[r].at("points"), expect[r].points);
    EXPECT_EQ(rows[r].at("peak_value"), expect[r].peak);
    EXPECT_EQ(rows[r].at("time_span"), expect[r].span);
    EXPECT_EQ(rows[r].at("pga").empty(), !expect[r].acceleration);
    EXPECT_EQ(rows[r].at("cav").empty(), !expect[r].acceleration);
    // Velocity and displacement come from volume 2 only; the spectrum intensity with the
    // acceleration, spectra or not.
    EXPECT_EQ(rows[r].at("pgv"), "");
    EXPECT_EQ(rows[r].at("housner_si").empty(), !expect[r].acceleration);
  }
  EXPECT_EQ(rows[3].at("header_line"), "Units: cm  ---  channel 004");
  EXPECT_EQ(rows[3].at("units"), "cm");
}

TEST_F(MeasuresFileTest, ValuesThatAreNoNumbersLeaveTheMetadataAndSaySo) {
  model::Record record;
  // The NaN has index 1 and the message calls it value 2, as it counts from 1.
  record.channels.push_back(digital(5, 2, {testing::section_of("A", 0.01, {1, kNaN, 2})}));
  // Here the values are good and the interval is zero, which is refused in the same way.
  record.channels.push_back(digital(6, 2, {testing::section_of("A", 0.0, {1, 2})}));
  const auto rows = written(record);
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& row : rows) {
    EXPECT_NE(row.at("points"), "");
    EXPECT_EQ(row.at("pga"), "");
    EXPECT_EQ(row.at("peak_value"), "");
  }
  const std::string out = console.output();
  EXPECT_NE(out.find("*No measures for channel 5 of rec.v2: value 2 is no number\n"),
            std::string::npos);
  EXPECT_NE(out.find("*No measures for channel 6 of rec.v2: interval 0 s is not positive\n"),
            std::string::npos);
  EXPECT_NE(log().find("*No measures for channel 5 of rec.v2: value 2 is no number"),
            std::string::npos);
}

TEST_F(MeasuresFileTest, AFileThatCannotBeOpenedEndsTheRunNamingIt) {
  // A directory that already bears the name of the output makes opening it as a file fail.
  std::filesystem::create_directory("rec.measures.csv");
  model::Record record;
  record.channels.push_back(digital(1, 2, {testing::section_of("A", 0.01, {1, 2})}));
  const std::optional<Stop> stop = stop_of([&] { write_record_measures(run, record, "rec.v2"); });
  // Without a Stop the optional is empty, and the test has to end before it is dereferenced.
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->status(), 1);
  EXPECT_NE(console.output().find("*Couldnt open measures file: rec.measures.csv\n"),
            std::string::npos);
}

}  // namespace
}  // namespace tabulex::testing
