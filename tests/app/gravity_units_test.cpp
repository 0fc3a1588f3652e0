// One motion written twice, as the program's own volume 2 record in cm/s2 and as a database's
// time series files in g with 8 significant digits: the record, its measures and its spectra
// come out the same from both.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "driver/foreign_conversion.h"
#include "driver/record_sink.h"
#include "driver/tabulex_main.h"
#include "fixtures/record_builder.h"
#include "fixtures/render.h"
#include "measures/ground_motion.h"
#include "response/response_spectra.h"
#include "test_support/scratch_dir.h"
#include "test_support/scripted_console.h"

namespace tabulex {
namespace {

// Runs the whole program in this process on a file named relative to the current directory, and
// hands back what the sink gathered. A nonzero exit status marks the test failed but still returns
// the record, so callers check the number of channels before using it.
model::Record convert(const std::string& name) {
  model::Record record;
  ScriptedConsole console;
  Run run(console);
  RecordSink sink(record);
  EXPECT_EQ(tabulex_main(run, {"tabulex", name, "overwrite"}, {}, &sink), 0) << console.output();
  return record;
}

// The acceleration in g, five values of 8 significant digits a line.
std::string time_series_text(const std::vector<double>& cm, double dt) {
  std::string text =
      "PEER NGA STRONG MOTION DATABASE RECORD\nSynthetic, 1/1/2000, Here, 090\n"
      "ACCELERATION TIME SERIES IN UNITS OF G\n";
  char line[96];
  // The interval keeps only four decimals here, so the exact comparison of dt in the test needs
  // one that fits them, such as 0.02, written as 0.0200.
  std::snprintf(line, sizeof line, "NPTS=%7zu, DT=%9.4f SEC,\n", cm.size(), dt);
  text += line;
  for (size_t i = 0; i < cm.size(); ++i) {
    // One digit before the point and seven after make the 8 significant digits, a relative
    // rounding error of at most 5e-8. The longest usual form, like -1.2345678E-01, has 14
    // characters, so width 15 leaves a blank between neighbours.
    std::snprintf(line, sizeof line, "%15.7E", cm[i] / kCmPerG);
    text += line;
    // Seven values give lines of five and two; with ten, the last value meets both conditions yet
    // adds a single line end, so no empty line follows.
    if (i % 5 == 4 || i + 1 == cm.size()) text += '\n';
  }
  return text;
}

// The tolerance scales with the larger magnitude: 250 may differ by 0.00025. Two zeros pass, while
// zero against anything else fails.
void expect_close(double own, double other, const std::string& what) {
  EXPECT_LE(std::fabs(own - other), 1e-6 * std::max(std::fabs(own), std::fabs(other))) << what;
}

TEST(GravityUnits, ARecordInGGivesTheMeasuresAndSpectraOfItsCopyInCm) {
  testing::ScratchDir dir;
  fixtures::RecordOptions options;
  options.volume = 2;
  options.channels = 3;
  options.npts = {1500};
  fixtures::write_file("own.v2", fixtures::build_record(options));
  const model::Record own = convert("own.v2");
  // An empty record would otherwise skip the loop below and pass with nothing compared.
  ASSERT_EQ(own.channels.size(), 3u);

  const std::vector<double> periods = {0.05, 0.1, 0.3, 1.0, 3.0};
  const std::vector<double> dampings = {0.02, 0.05};
  for (size_t c = 0; c < own.channels.size(); ++c) {
    SCOPED_TRACE("channel " + std::to_string(c + 1));
    const model::Section& a = *own.channels[c].section(SectionKind::acceleration);
    // Each channel goes into a file of its own, comp1.at2 to comp3.at2, so every conversion back
    // must give exactly one channel.
    const std::string name = "comp" + std::to_string(c + 1) + ".at2";
    testing::write_file(name, time_series_text(a.values, a.dt));
    const model::Record other = convert(name);
    ASSERT_EQ(other.channels.size(), 1u);
    const model::Section& b = *other.channels[0].section(SectionKind::acceleration);
    // The loop below indexes both sections by the length of the first, so unequal lengths must
    // stop the test here.
    ASSERT_EQ(b.values.size(), a.values.size());
    EXPECT_EQ(b.dt, a.dt);
    for (size_t i = 0; i < a.values.size(); ++i) {
      expect_close(a.values[i], b.values[i], "value " + std::to_string(i));
    }

    // Each side is computed from its own values, so the rounding of the file carries through;
    // squaring a value doubles its relative error to about 1e-7, still inside the tolerance.
    const AccelerationMeasures ma = acceleration_measures(a.values, a.dt);
    const AccelerationMeasures mb = acceleration_measures(b.values, b.dt);
    expect_close(ma.pga, mb.pga, "pga");
    expect_close(ma.pga_time, mb.pga_time, "pga_time");
    expect_close(ma.arias, mb.arias, "arias");
    expect_close(ma.d5_75, mb.d5_75, "d5_75");
    expect_close(ma.d5_95, mb.d5_95, "d5_95");
    expect_close(ma.cav, mb.cav, "cav");

    const ResponseSpectra sa = response_spectra(a.values, a.dt, periods, dampings, 1);
    const ResponseSpectra sb = response_spectra(b.values, b.dt, periods, dampings, 1);
    for (SpectrumKind kind : kSpectrumKinds) {
      for (size_t d = 0; d < dampings.size(); ++d) {
        for (size_t p = 0; p < periods.size(); ++p) {
          // Values are indexed by damping first, then period, in the order of the lists passed in:
          // 2 by 5 for each kind.
          expect_close(sa.values(kind)[d][p], sb.values(kind)[d][p],
                       std::string(spectrum_text(kind)) + " period " + std::to_string(periods[p]));
        }
      }
    }
  }
}

}  // namespace
}  // namespace tabulex
