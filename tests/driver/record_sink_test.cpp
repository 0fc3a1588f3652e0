// The record a conversion leaves as numbers, read with no file written and checked against the
// column files the program writes for the same input: those carry the input's own texts, so each
// value must be their number.

#include "driver/record_sink.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "driver/conversion.h"
#include "support/console.h"
#include "test_support/scratch_dir.h"
#include "test_support/scripted_console.h"

namespace tabulex {
namespace {

namespace fs = std::filesystem;
using testing::read_file;

// The rows of a column file below its heading, split at blanks, as numbers.
std::vector<std::vector<double>> table_of(const std::string& text) {
  std::vector<std::vector<double>> rows;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);  // the heading
  while (std::getline(lines, line)) {
    // The reference stays valid because no other row is added until this line has been split.
    std::vector<double>& row = rows.emplace_back();
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
      // from_chars leaves the value alone when a word is not a number, so such a word counts as 0.
      // A number is read to the nearest double whatever the locale, which lets the tests compare
      // for equality.
      double value = 0;
      std::from_chars(word.data(), word.data() + word.size(), value);
      row.push_back(value);
    }
  }
  return rows;
}

// The status starts at -1, which is neither success nor the 1 of a stopped run. The console output
// is kept so that a failed check can show what the run said.
struct Converted {
  model::Record record;
  int status = -1;
  std::string output;
};

// Reads the example `name` into a record in the scratch directory, with no file written: the
// directory then holds the input alone. The column files the program writes for it are then
// copied in from examples/expected, for the values to be compared with.
template <class Sink = RecordSink>
Converted convert_example(const std::string& name) {
  // The names below are relative to the current directory, so the caller must have made a
  // ScratchDir first.
  const fs::path examples = fs::path(TABULEX_SOURCE_DIR) / "examples";
  fs::copy_file(examples / name, name);
  Converted result;
  ScriptedConsole console;
  // The sink is given the record inside `result`, so what it gathers during the run is returned to
  // the caller along with the status.
  Sink sink(result.record);
  // The false in the request is what asks for a run that writes no files.
  result.status = convert({{"tabulex", name}, false}, console, &sink).status;
  result.output = console.output();
  // The listing has to come before the expected files are copied in, or they would count as files
  // the run wrote. One name is expected, so the order in which the directory is listed does not
  // matter.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(".")) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{name}) << "a run that writes no files wrote some";
  for (const auto& entry : fs::directory_iterator(examples / "expected" / name)) {
    fs::copy_file(entry.path(), entry.path().filename());
  }
  return result;
}

// Every value of each section equals the number in its channel's column, the interval is the
// step of the time column, and there are as many values as rows.
void expect_sections_match(const model::Record& record, const std::string& extension,
                           size_t section) {
  // The interval is checked against the first two rows, so the column file needs at least two.
  // Their difference can be off by rounding, hence the tolerance there and exact equality for the
  // values.
  const auto rows = table_of(read_file(record.stem + extension));
  ASSERT_FALSE(rows.empty());
  for (size_t c = 0; c < record.channels.size(); ++c) {
    const model::Section& values = record.channels[c].sections.at(section);
    ASSERT_EQ(values.values.size(), rows.size()) << extension << " channel " << c;
    EXPECT_NEAR(values.dt, rows[1][0] - rows[0][0], 1e-9);
    for (size_t r = 0; r < rows.size(); ++r) {
      // Column 0 is the time, so channel c is in column c + 1. The size check above keeps both
      // indexes within range.
      ASSERT_EQ(values.values[r], rows[r][c + 1]) << extension << " row " << r << " channel " << c;
    }
  }
}

TEST(RecordSink, DigitalExamplesGiveTheValuesOfTheirColumnFiles) {
  struct Case {
    std::string name;
    int volume;
    std::vector<std::string> extensions;  // in section order
    std::vector<SectionKind> kinds;
  };
  const Case cases[] = {
      {"quake.v0", 0, {".vc0"}, {SectionKind::raw}},
      {"quake.v1", 1, {".ac1"}, {SectionKind::uncorrected}},
      {"quake.v2",
       2,
       {".acc", ".vel", ".dis"},
       {SectionKind::acceleration, SectionKind::velocity, SectionKind::displacement}},
  };
  for (const Case& c : cases) {
    // Names the example in failures reported from the helpers, which do not know which case they
    // serve.
    SCOPED_TRACE(c.name);
    // Each case needs a directory of its own: the files copied in for the one before would fail
    // the check that only the input is there.
    testing::ScratchDir dir;
    const Converted converted = convert_example(c.name);
    const model::Record& record = converted.record;
    ASSERT_EQ(converted.status, 0) << converted.output;
    EXPECT_EQ(record.input, c.name);
    EXPECT_EQ(record.stem, "quake");
    EXPECT_EQ(record.format, "relmo");
    EXPECT_EQ(record.volume, c.volume);
    EXPECT_TRUE(record.errors.empty());
    ASSERT_EQ(record.channels.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      const model::Channel& channel = record.channels[i];
      EXPECT_EQ(channel.staChn, static_cast<int>(i + 1));
      EXPECT_EQ(channel.volume, c.volume);
      EXPECT_FALSE(channel.film);
      ASSERT_FALSE(channel.textHeader.empty());
      EXPECT_EQ(channel.textHeader[0].size(), 80u);
      EXPECT_EQ(channel.intHeader.size(), 100u);
      EXPECT_EQ(channel.intHeader[2], channel.staChn);  // word 3
      EXPECT_EQ(channel.intHeaderLines.size(), 7u);
      EXPECT_FALSE(channel.realHeader.empty());
      EXPECT_FALSE(channel.realHeaderLines.empty());
      ASSERT_EQ(channel.sections.size(), c.kinds.size());
      for (size_t s = 0; s < c.kinds.size(); ++s) {
        EXPECT_EQ(channel.sections[s].kind, c.kinds[s]);
        // The count and the number of values agree here because this sink keeps the values of all
        // sections; AccelerationSink does not.
        EXPECT_EQ(channel.sections[s].count, channel.sections[s].values.size());
      }
    }
    // The extensions are in section order, so one index picks both the column file and the section
    // to compare with it.
    for (size_t s = 0; s < c.extensions.size(); ++s)
      expect_sections_match(record, c.extensions[s], s);
  }
}

TEST(AccelerationSink, KeepsTheAccelerationAloneAndEverySectionsStart) {
  testing::ScratchDir dir;
  const Converted converted = convert_example<AccelerationSink>("quake.v2");
  ASSERT_EQ(converted.status, 0) << converted.output;
  expect_sections_match(converted.record, ".acc", 0);
  for (const model::Channel& channel : converted.record.channels) {
    ASSERT_EQ(channel.sections.size(), 3u);
    EXPECT_EQ(channel.sections[1].kind, SectionKind::velocity);
    EXPECT_EQ(channel.sections[2].kind, SectionKind::displacement);
    // Velocity and displacement keep their kind, count and interval but no values. Code that uses
    // such a record must take a section's length from its count, not from the size of its values.
    for (size_t s = 1; s < 3; ++s) {
      EXPECT_EQ(channel.sections[s].count, channel.sections[0].count);
      EXPECT_GT(channel.sections[s].dt, 0);
      EXPECT_TRUE(channel.sections[s].values.empty());
    }
  }
}

TEST(RecordSink, IntervalIsTheHeaderTextNotItsFloat) {
  testing::ScratchDir dir;
  const Converted converted = convert_example("quake.v2");
  // 0.020 as a float is 0.0199999996; the record keeps the decimal the header holds.
  EXPECT_EQ(converted.record.channels[0].sections[0].dt, 0.02);
  // Also compared exactly: -0.016 passed through a float would come out as a different double.
  EXPECT_EQ(converted.record.channels[0].sections[0].values[0], -0.016);
}

TEST(RecordSink, FilmChannelsGiveTheirPairs) {
  testing::ScratchDir dir;
  const Converted converted = convert_example("film.v1");
  const model::Record& record = converted.record;
  ASSERT_EQ(converted.status, 0) << converted.output;
  EXPECT_EQ(record.volume, 1);
  ASSERT_EQ(record.channels.size(), 3u);
  for (size_t c = 0; c < 3; ++c) {
    const model::Channel& channel = record.channels[c];
    EXPECT_TRUE(channel.film);
    EXPECT_TRUE(channel.sections.empty());
    // Film channels have a file each, film.001 to film.003, with a time and a value in each row.
    // Their points carry their own times, so there is no section with an interval to check.
    const auto rows = table_of(read_file("film.00" + std::to_string(c + 1)));
    ASSERT_EQ(channel.pairs.times.size(), rows.size());
    ASSERT_EQ(channel.pairs.values.size(), rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
      ASSERT_EQ(channel.pairs.times[r], rows[r][0]) << "row " << r;
      ASSERT_EQ(channel.pairs.values[r], rows[r][1]) << "row " << r;
    }
  }
}

TEST(RecordSink, Volume3GivesEverySpectrumAsNumbers) {
  testing::ScratchDir dir;
  const Converted converted = convert_example("quake.v3");
  const model::Record& record = converted.record;
  ASSERT_EQ(converted.status, 0) << converted.output;
  EXPECT_EQ(record.volume, 3);
  ASSERT_EQ(record.channels.size(), 3u);
  // These serve twice, as the names of the spectrum kinds in the order they are kept and as the
  // extensions of their files.
  const std::vector<std::string> kinds = {"Sd", "Sv", "Sa", "PSV"};
  for (size_t c = 0; c < 3; ++c) {
    const model::Channel& channel = record.channels[c];
    EXPECT_EQ(channel.staChn, static_cast<int>(c + 1));
    EXPECT_EQ(channel.textHeader.size(), 30u);
    ASSERT_EQ(channel.spectra.size(), kinds.size());
    for (size_t k = 0; k < kinds.size(); ++k) {
      const model::Spectrum& table = channel.spectra[k];
      EXPECT_EQ(spectrum_text(table.kind), kinds[k]);
      EXPECT_EQ(table.dampings, (std::vector<double>{0.02, 0.05, 0.10, 0.20}));
      // Columns: the period, then per damping one column per channel.
      const auto rows = table_of(read_file("quake." + kinds[k]));
      ASSERT_EQ(table.periods.size(), rows.size());
      ASSERT_EQ(table.values.size(), 4u);
      for (size_t p = 0; p < rows.size(); ++p) {
        // The tolerance is half a unit of the third decimal, which leaves room for a period
        // rounded in the file. The exact period is checked once at the end of the test.
        EXPECT_NEAR(table.periods[p], rows[p][0], 5e-4);
        for (size_t d = 0; d < 4; ++d) {
          // The three channels' columns stand together under each damping. The second channel at
          // the third damping, 0.10, is column 1 + 2 * 3 + 1 = 8.
          ASSERT_EQ(table.values[d][p], rows[p][1 + d * 3 + c]) << kinds[k] << " " << p;
        }
      }
    }
  }
  EXPECT_EQ(record.channels[0].spectra[0].periods[1], 0.045);
}

TEST(Conversion, WritingNoFilesRefusesATraceLevelAboveZero) {
  testing::ScratchDir dir;
  fs::copy_file(fs::path(TABULEX_SOURCE_DIR) / "examples" / "quake.v2", "quake.v2");
  // Answers are ready for the questions a trace would ask, so the failure expected below is the
  // refusal itself and not a lack of answers.
  ScriptedConsole console({"y", "y", "y", "y"});
  model::Record record;
  RecordSink sink(record);
  EXPECT_EQ(convert({{"tabulex", "quake.v2", "ktest=2"}, false}, console, &sink).status, 1);
  EXPECT_NE(console.output().find("*Trace level above 0 asks questions"), std::string::npos)
      << console.output();
  // The run is refused before any channel reaches the sink, and the directory still holds only the
  // input.
  EXPECT_TRUE(record.channels.empty());
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace tabulex
