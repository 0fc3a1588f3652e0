/*
 * Checks how a channel's header lines become a unit, and how that unit then scales the channel.
 * The first test calls parse_stated_units alone and looks at its two results, the text as stated
 * and the length unit. The others give a channel a header and call convert_to_cm, which rescales
 * the values in place and records in unitsSaid what was done.
 */
#include "model/stated_units.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tabulex::model {
namespace {

// Header lines, and the stated text and length unit read from them.
struct UnitsRow {
  std::vector<std::string> header;
  std::string stated;
  std::string length;
};

TEST(StatedUnits, TheStatedTextAndTheLengthUnitEachByItsOwnRule) {
  // A stated text ends at the dashes, loses its trailing blanks and keeps its case, while the
  // length unit is in lower case. "cms" gives no length unit, so it is not taken for cm.
  const UnitsRow rows[] = {
      {{"Station 8115", "Units: cm, seconds   "}, "cm, seconds", "cm"},
      {{"UNITS:  MM; sec --- rest"}, "MM; sec", "mm"},
      {{"units = m"}, "m", ""},                    // the length unit wants "units:"
      {{"Units: cms", "units: ft"}, "cms", "ft"},  // the first line decides the text only
      {{"Units: G"}, "G", "g"},                    // an acceleration in units of gravity
      {{"Units:", "Units: in"}, "", "in"},
      {{"Units: cms"}, "cms", ""},
      {{"no word here"}, "", ""},
      {{}, "", ""},
  };
  for (const UnitsRow& row : rows) {
    const StatedUnits units = parse_stated_units(row.header);
    // front() on an empty header would be undefined, and one row has no lines.
    const std::string first = row.header.empty() ? "" : row.header.front();
    EXPECT_EQ(units.stated, row.stated) << first;
    EXPECT_EQ(units.length, row.length) << first;
  }
}

TEST(StatedUnits, ConvertToCmScalesEachKindAndSaysWhatWasDone) {
  struct Row {
    std::string header;
    double acceleration, velocity, counts, sa, sd;  // factors applied
    std::string said;
    std::string length;
  };
  // The values start at 2, so under metres an acceleration becomes 200. A unit of g scales
  // acceleration and Sa only, raw counts keep a factor of 1 in all the rows, and a header naming
  // no unit is taken as cm.
  const Row rows[] = {
      {"Units: cm, seconds", 1, 1, 1, 1, 1, "cm, seconds", "cm"},
      {"Units: m, s", 100, 100, 1, 100, 100, "m: converted to cm", "cm"},
      {"Units: mm", 0.1, 0.1, 1, 0.1, 0.1, "mm: converted to cm", "cm"},
      {"Units: in", 2.54, 2.54, 1, 2.54, 2.54, "in: converted to cm", "cm"},
      {"Units: ft", 30.48, 30.48, 1, 30.48, 30.48, "ft: converted to cm", "cm"},
      {"Units: g", 980.665, 1, 1, 980.665, 1, "g: converted to cm/s2", "cm"},
      {"Station 8115", 1, 1, 1, 1, 1, "cm (assumed)", "cm"},
      {"Units: counts", 1, 1, 1, 1, 1, "counts", ""},
  };
  for (const Row& row : rows) {
    Channel channel;
    channel.textHeader = {row.header};
    channel.sections = {{SectionKind::acceleration, 0.01, 1, {2.0}, "", 0},
                        {SectionKind::velocity, 0.01, 1, {2.0}, "", 0},
                        {SectionKind::raw, 0.01, 1, {2.0}, "", 0}};
    channel.spectra = {{SpectrumKind::Sa, {1.0}, {0.05}, {{2.0}}},
                       {SpectrumKind::Sd, {1.0}, {0.05}, {{2.0}}}};
    // The first call turns 2 m into 200; if the second scaled again, the checks would see 20000.
    convert_to_cm(channel);
    convert_to_cm(channel);  // once only
    EXPECT_DOUBLE_EQ(channel.sections[0].values[0], 2 * row.acceleration) << row.header;
    EXPECT_DOUBLE_EQ(channel.sections[1].values[0], 2 * row.velocity) << row.header;
    EXPECT_DOUBLE_EQ(channel.sections[2].values[0], 2 * row.counts) << row.header;
    EXPECT_DOUBLE_EQ(channel.spectra[0].values[0][0], 2 * row.sa) << row.header;
    EXPECT_DOUBLE_EQ(channel.spectra[1].values[0][0], 2 * row.sd) << row.header;
    EXPECT_EQ(channel.unitsSaid, row.said);
    EXPECT_EQ(channel.units.length, row.length) << row.header;
  }
}

TEST(StatedUnits, CountsAloneAreNeverSaidToBeConverted) {
  Channel channel;
  channel.textHeader = {"Units: m, seconds"};
  channel.sections = {{SectionKind::raw, 0.01, 1, {2.0}, "", 0}};
  convert_to_cm(channel);
  EXPECT_DOUBLE_EQ(channel.sections[0].values[0], 2.0);
  // The stated text stands without "converted to cm", as no value was scaled.
  EXPECT_EQ(channel.unitsSaid, "m, seconds");
}

}  // namespace
}  // namespace tabulex::model
