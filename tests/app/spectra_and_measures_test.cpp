// The words `spectra` and `measures` end to end: the built program in a scratch directory.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/e2e_run.h"
#include "fixtures/record_builder.h"
#include "fixtures/render.h"
#include "test_support/csv_reader.h"

namespace tabulex::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(TABULEX_SOURCE_DIR) / "examples";

// A whitespace-separated table with a heading line, as columns by heading.
using Columns = std::map<std::string, std::vector<double>>;

Columns columns_of(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  std::vector<std::string> names;
  std::istringstream heading(line);
  for (std::string name; heading >> name;) names.push_back(name);
  Columns table;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    for (const std::string& name : names) {
      double value = NAN;
      row >> value;
      table[name].push_back(value);
    }
  }
  return table;
}

// Runs tabulex on a copy of the example `name` with the `words` and "overwrite".
const BinaryResult& convert(E2eRun& e2e, const std::string& name, std::vector<std::string> words) {
  if (!fs::exists(e2e.dir.path() / name)) fs::copy_file(kExamples / name, e2e.dir.path() / name);
  words.insert(words.begin(), name);
  words.push_back("overwrite");
  return e2e.run(words);
}

bool has_line(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// quake.v3 holds the peaks of oscillators driven by the acceleration of quake.v2, stepped at a
// hundredth of their period on the record taken as a straight line between samples. Here the
// record is band-limited and the peaks are read within half a percent: the two differ by the
// content near 10 to 25 Hz that straight lines between samples 0.02 s apart cut (their transfer
// function is sinc^2(f dt)), so the values here are never lower than the rounding of quake.v2's
// 3 decimals and quake.v3's 4 allows (1 %, plus the half percent), and higher by up to 30 %
// where the period spans fewer than 10 samples, from 10 samples up by what straight lines cut
// at the period itself, plus the same 1.5 %. Relative velocity, and through the damper absolute
// acceleration, carry the ground's high frequencies at every period, up to the Nyquist
// frequency here, and their peaks between samples: 6 % either way there.
TEST(Words, QuakeV2SpectraMatchQuakeV3WithinWhatInterpolationExplains) {
  E2eRun e2e;
  ASSERT_EQ(convert(e2e, "quake.v2", {"spectra"}).status, 0) << e2e.result.output;
  const double dt = 0.02;
  for (const std::string kind : {"Sa", "Sv", "Sd", "PSV"}) {
    const Columns ours = columns_of(e2e.file("quake." + kind));
    const Columns theirs =
        columns_of(read_file(kExamples / "expected/quake.v3" / ("quake." + kind)));
    ASSERT_EQ(ours.at("Prd"), theirs.at("Prd"));
    const std::vector<double>& periods = theirs.at("Prd");
    for (const auto& [name, want] : theirs) {
      if (name == "Prd") continue;
      ASSERT_TRUE(ours.count(name)) << name;
      for (size_t p = 0; p < periods.size(); ++p) {
        const double rel = (ours.at(name)[p] - want[p]) / want[p];
        SCOPED_TRACE(name + " at " + std::to_string(periods[p]) + " s");
        const bool fewSamples = periods[p] < 10 * dt - 1e-9;
        const bool fast = kind == "Sv" || kind == "Sa";
        EXPECT_GE(rel, fast && !fewSamples ? -0.06 : -0.015);
        const double x = std::numbers::pi * dt / periods[p];
        const double cut = std::pow(x / std::sin(x), 2) - 1;
        EXPECT_LE(rel, fewSamples ? 0.3 : fast ? 0.06 : cut + 0.015);
      }
    }
  }
}

// The peak of each channel's acceleration column in quake.acc.
std::vector<double> column_peaks(const std::string& columnFile) {
  std::vector<double> peaks(3, 0.0);
  std::istringstream in(columnFile);
  std::string line;
  std::getline(in, line);  // heading
  while (std::getline(in, line)) {
    std::istringstream row(line);
    double t = 0;
    row >> t;
    for (double& peak : peaks) {
      double a = 0;
      row >> a;
      peak = std::max(peak, std::fabs(a));
    }
  }
  return peaks;
}

TEST(Words, InAnyLetterCaseWriteTheFilesAndOneLineEach) {
  for (const std::vector<std::string>& words : {std::vector<std::string>{"spectra", "measures"},
                                                std::vector<std::string>{"MEASURES", "Spectra"}}) {
    E2eRun e2e;
    ASSERT_EQ(convert(e2e, "quake.v2", words).status, 0) << e2e.result.output;
    const std::string log = e2e.file("tabulex.log");
    for (const char* line :
         {" File quake.Sa     prepared with 15 columns of Sa spectra data, prds in Col 1.",
          " File quake.Sv     prepared with 15 columns of Sv spectra data, prds in Col 1.",
          " File quake.Sd     prepared with 15 columns of Sd spectra data, prds in Col 1.",
          " File quake.PSV    prepared with 15 columns of PSV spectra data, prds in Col 1.",
          " File quake.measures.csv prepared with  3 rows of measures, one per channel."}) {
      EXPECT_TRUE(has_line(log, line)) << line;
      EXPECT_TRUE(has_line(e2e.result.output, line)) << line;
    }
    // The conversion's own files are what they are without the words.
    for (const char* name : {"quake.acc", "quake.vel", "quake.dis", "Chn001v2.Hdr"}) {
      EXPECT_EQ(e2e.file(name), read_file(kExamples / "expected/quake.v2" / name)) << name;
    }
    const CsvTable table = parse_csv(e2e.file("quake.measures.csv"));
    ASSERT_EQ(table.size(), 4u);
    const std::vector<double> peaks = column_peaks(e2e.file("quake.acc"));
    for (size_t c = 0; c < 3; ++c) {
      ASSERT_EQ(table[c + 1].size(), table[0].size());
      EXPECT_EQ(table[c + 1][0], std::to_string(c + 1));
      EXPECT_EQ(table[0][9], "pga");
      EXPECT_DOUBLE_EQ(std::stod(table[c + 1][9]), peaks[c]);
    }
  }
}

// Without acceleration at a constant interval the word says so once, and the run is the
// conversion it is without the word: the same files, the same exit status.
TEST(Words, RecordsWithoutAccelerationSayOnceAndConvertAsUsual) {
  struct Case {
    const char* name;
    const char* line;
  };
  for (const Case& c :
       {Case{"quake.v0", "*spectra does not apply to quake.v0: volume 0 holds no acceleration"},
        Case{"quake.v3", "*spectra does not apply to quake.v3: volume 3 holds spectra already"},
        Case{"film.v1",
             "*spectra does not apply to film.v1: film channels have no constant "
             "interval"}}) {
    SCOPED_TRACE(c.name);
    E2eRun e2e;
    EXPECT_EQ(convert(e2e, c.name, {"spectra"}).status, 0) << e2e.result.output;
    EXPECT_TRUE(has_line(e2e.result.output, c.line)) << e2e.result.output;
    EXPECT_TRUE(has_line(e2e.file("tabulex.log"), c.line));
    std::vector<std::string> want = {c.name};
    for (const auto& entry : fs::directory_iterator(kExamples / "expected" / c.name)) {
      const std::string name = entry.path().filename().string();
      want.push_back(name);
      if (name != "tabulex.log") {
        EXPECT_EQ(e2e.file(name), read_file(entry.path())) << name;
      }
    }
    EXPECT_EQ(e2e.files(), sorted(want));
  }
}

// Channels 1 and 2 digital, channel 3 from film, in one volume 1 file.
std::string mixed_volume1() {
  fixtures::RecordOptions digital;
  digital.channels = 2;
  digital.npts = {400};
  digital.dt = 0.02;
  fixtures::Record record = fixtures::build_record(digital);
  fixtures::RecordOptions film = digital;
  film.film = true;
  film.channels = 1;
  film.stations = {3};
  record.channels.push_back(fixtures::build_channel(film, 0));
  return fixtures::render_text(record);
}

TEST(Words, MixedVolume1GivesSpectraOfItsDigitalChannels) {
  E2eRun e2e;
  write_file(e2e.dir.path() / "mixed.v1", mixed_volume1());
  ASSERT_EQ(convert(e2e, "mixed.v1", {"spectra", "measures"}).status, 0) << e2e.result.output;
  EXPECT_TRUE(has_line(e2e.result.output,
                       "*spectra skips the film channels of mixed.v1 (no constant interval): 3"));
  const Columns sa = columns_of(e2e.file("mixed.Sa"));
  EXPECT_EQ(sa.size(), 1u + 2 * 5);
  EXPECT_TRUE(sa.count("Sa05%Ch02"));
  const CsvTable table = parse_csv(e2e.file("mixed.measures.csv"));
  ASSERT_EQ(table.size(), 4u);
  EXPECT_EQ(table[3][2], "film");
  EXPECT_NE(table[1][17], "");  // the spectrum intensity of a digital channel
}

// A value that is no number is an error of the conversion (exit status 1), and still its
// channel alone goes without spectra; the others get theirs.
TEST(Words, AChannelWithAValueThatIsNoNumberGoesWithoutSpectra) {
  E2eRun e2e;
  std::string text = read_file(kExamples / "quake.v2");
  const size_t at = text.find("    -0.016    -0.040");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 10, "    -0.0x6");
  write_file(e2e.dir.path() / "quake.v2", text);
  EXPECT_EQ(convert(e2e, "quake.v2", {"spectra"}).status, 1);
  EXPECT_TRUE(
      has_line(e2e.result.output, "*No spectra for channel 1 of quake.v2: value 1 is no number"))
      << e2e.result.output;
  const Columns sa = columns_of(e2e.file("quake.Sa"));
  EXPECT_FALSE(sa.count("Sa05%Ch01"));
  EXPECT_TRUE(sa.count("Sa05%Ch02"));
}

// examples/computed/quake.v2/ is what the program makes now; numbers compared to their last
// written digit, since a libm may round the oscillators' coefficients differently.
TEST(Words, ComputedExamplesAreWhatTheProgramMakes) {
  E2eRun e2e;
  ASSERT_EQ(convert(e2e, "quake.v2", {"spectra", "measures"}).status, 0);
  const fs::path committed = kExamples / "computed/quake.v2";
  ASSERT_TRUE(fs::is_directory(committed));
  for (const auto& entry : fs::directory_iterator(committed)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    const std::string got = e2e.file(name), want = read_file(entry.path());
    if (name == "tabulex.log") {
      EXPECT_EQ(got, want);
    } else if (name.ends_with(".csv")) {
      const CsvTable a = parse_csv(got), b = parse_csv(want);
      ASSERT_EQ(a.size(), b.size());
      for (size_t r = 0; r < a.size(); ++r) {
        ASSERT_EQ(a[r].size(), b[r].size());
        for (size_t f = 0; f < a[r].size(); ++f) {
          if (r == 0 || f < 5) {
            EXPECT_EQ(a[r][f], b[r][f]);
          } else if (!b[r][f].empty()) {
            EXPECT_NEAR(std::stod(a[r][f]), std::stod(b[r][f]),
                        1e-6 * std::fabs(std::stod(b[r][f])));
          }
        }
      }
    } else {
      const Columns a = columns_of(got), b = columns_of(want);
      ASSERT_EQ(a.size(), b.size());
      for (const auto& [column, values] : b) {
        for (size_t k = 0; k < values.size(); ++k) {
          EXPECT_NEAR(a.at(column).at(k), values[k], 1e-4 * values[k]) << column << " " << k;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tabulex::testing
