#include "peer/peer_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "test_support/format_fixtures.h"

namespace tabulex {
namespace {

using testing::format_fixture;
using testing::with_line;

// Twelve values at 0.01 s in g, five to a line; the last line holds two.
std::string peer() { return format_fixture("peer.at2"); }

model::ReadResult read(const std::string& text) { return read_peer(text, "RSN1_X.AT2"); }

TEST(PeerReader, ReadsTheHeaderValuesAndTheirTexts) {
  const model::ReadResult result = read(peer());
  ASSERT_FALSE(result.error) << result.error->message;
  const model::Record& record = result.record;
  EXPECT_EQ(record.format, "peer");
  EXPECT_EQ(record.volume, 2);
  ASSERT_EQ(record.channels.size(), 1u);
  const model::Channel& channel = record.channels[0];
  EXPECT_EQ(channel.staChn, 1);
  EXPECT_EQ(channel.units.stated, "G");
  EXPECT_EQ(channel.units.length, "g");
  EXPECT_EQ(channel.textHeader.size(), 4u);
  EXPECT_EQ(channel.metadata.component, "090");
  EXPECT_EQ(channel.metadata.azimuth, 90.0);
  EXPECT_EQ(channel.metadata.horizontal, true);
  EXPECT_EQ(channel.metadata.startTime, "");
  ASSERT_EQ(channel.sections.size(), 1u);
  const model::Section& section = channel.sections[0];
  EXPECT_EQ(section.kind, SectionKind::acceleration);
  EXPECT_EQ(section.dt, 0.01);
  EXPECT_EQ(section.count, 12u);
  ASSERT_EQ(section.values.size(), 12u);
  EXPECT_EQ(section.values[2], 3.125e-4);
  EXPECT_EQ(section.values[11], -1.2e-3);
  EXPECT_EQ(section.textWidth, 15u);
  // The texts lie end to end in one string, so value i starts at 15 * i, and the twelfth at 165.
  // The blanks that pad a field are kept.
  EXPECT_EQ(section.texts.substr(15 * 11, 15), "  -.1200000E-02");
  EXPECT_TRUE(record.badValues.empty());
}

// The labels may come before their numbers or after both, in upper or lower case, with or without
// blanks around the equals sign, and the interval may have an exponent.
TEST(PeerReader, EveryFormOfTheCountLineGivesTheSameCountAndInterval) {
  for (const char* line : {"NPTS=     12, DT=   .0100 SEC,", "NPTS=     12, DT=    0.01 SEC",
                           "NPTS=  12, DT= .01000 SEC", "NPTS=12,    DT=0.0100SEC",
                           "    12    0.0100    NPTS, DT", "npts =12, dt = 1.0e-2 sec"}) {
    const model::ReadResult result = read(with_line(peer(), 4, line));
    ASSERT_FALSE(result.error) << line << ": " << result.error->message;
    EXPECT_EQ(result.record.channels[0].sections[0].count, 12u) << line;
    EXPECT_EQ(result.record.channels[0].sections[0].dt, 0.01) << line;
  }
}

// A header of five lines: the count line found on line 5 moves the values down with it.
TEST(PeerReader, ACountLineAfterLineFourStartsTheValuesAfterIt) {
  const std::string text =
      with_line(peer(), 3, "Extra line\nACCELERATION TIME SERIES IN UNITS OF G");
  const model::ReadResult result = read(text);
  ASSERT_FALSE(result.error) << result.error->message;
  const model::Channel& channel = result.record.channels[0];
  EXPECT_EQ(channel.textHeader.size(), 5u);
  EXPECT_EQ(channel.units.length, "g");
  EXPECT_EQ(channel.sections[0].values, read(peer()).record.channels[0].sections[0].values);
  ASSERT_EQ(result.warnings.size(), 1u);
  // The longer header is accepted but reported, at the line where the count was found.
  EXPECT_EQ(result.warnings[0].line, 5u);
  EXPECT_TRUE(read(peer()).warnings.empty());
}

// The quantity is line 3's; a name whose extension is another quantity's is told, not refused.
TEST(PeerReader, AnExtensionOfAnotherQuantityIsToldNotFollowed) {
  // The suffix .gz is passed over, letter case does not count, an unknown or absent extension
  // brings no warning, and the bare name VT2 has no dot and so no extension.
  for (const char* name : {"x.AT2", "x.at2.gz", "x.txt", "x", "VT2"}) {
    EXPECT_TRUE(read_peer(peer(), name).warnings.empty()) << name;
  }
  for (const char* name : {"x.vt2", "x.DT2.gz"}) {
    const model::ReadResult result = read_peer(peer(), name);
    EXPECT_EQ(result.record.channels.at(0).sections.at(0).kind, SectionKind::acceleration);
    ASSERT_EQ(result.warnings.size(), 1u) << name;
    EXPECT_EQ(result.warnings[0].line, 3u);
    EXPECT_NE(result.warnings[0].message.find("ACCELERATION, read as such"), std::string::npos);
  }
}

TEST(PeerReader, LineEndsAndPaddingDoNotMatter) {
  const model::ReadResult plain = read(peer());
  // Two fields of 15 characters and 45 blanks fill the line to five full fields. The three blank
  // ones must not count as values, or the file would hold 15 instead of 12.
  std::string padded =
      with_line(peer(), 7, "   .1100000E-02  -.1200000E-02" + std::string(45, ' '));
  for (const std::string& text : {testing::with_crlf(peer()), padded}) {
    const model::ReadResult other = read(text);
    ASSERT_FALSE(other.error) << other.error->message;
    EXPECT_EQ(other.record.channels[0].sections[0].values,
              plain.record.channels[0].sections[0].values);
    EXPECT_EQ(other.record.channels[0].sections[0].texts,
              plain.record.channels[0].sections[0].texts);
  }
}

// HISTORY is read like SERIES, and the unit ends before the full stop, so the filter points after
// "G." stay out of it. For a velocity the length unit is the part before the slash: CM/S gives cm.
TEST(PeerReader, QuantityAndUnitComeFromLineThree) {
  struct Row {
    const char* line;
    SectionKind kind;
    const char* stated;
    const char* length;
  } rows[] = {
      {"VELOCITY TIME SERIES IN UNITS OF CM/S", SectionKind::velocity, "CM/S", "cm"},
      {"VELOCITY TIME HISTORY IN UNITS OF CM/SEC", SectionKind::velocity, "CM/SEC", "cm"},
      {"DISPLACEMENT TIME SERIES IN UNITS OF CM", SectionKind::displacement, "CM", "cm"},
      {"ACCELERATION TIME HISTORY IN UNITS OF G. FILTER POINTS: HP=0.1 Hz LP=40.0 Hz",
       SectionKind::acceleration, "G", "g"},
  };
  for (const Row& row : rows) {
    const model::ReadResult result = read(with_line(peer(), 3, row.line));
    ASSERT_FALSE(result.error) << row.line;
    const model::Channel& channel = result.record.channels[0];
    EXPECT_EQ(channel.sections[0].kind, row.kind) << row.line;
    EXPECT_EQ(channel.units.stated, row.stated) << row.line;
    EXPECT_EQ(channel.units.length, row.length) << row.line;
  }
}

// The text after the last comma is the component only when it names a direction; a station name
// there leaves the component empty and the other two unset. 360 keeps its text but has azimuth 0,
// and the part in brackets after HNE is dropped. UP and TRANSVERSE settle horizontal without
// giving an azimuth.
TEST(PeerReader, ComponentOnlyFromANameOfADirection) {
  struct Row {
    const char* line;
    const char* component;
    std::optional<double> azimuth;
    std::optional<bool> horizontal;
  } rows[] = {
      {"Quake, 1/2/2003, Station, 360", "360", 0.0, true},
      {"Quake, 1/2/2003, Station, UP", "UP", std::nullopt, false},
      {"Quake, 1/2/2003, Station, HNE (CE 123)", "HNE", 90.0, true},
      {"Quake, 1/2/2003, Station, TRANSVERSE", "TRANSVERSE", std::nullopt, true},
      {"Quake, 1/2/2003, Example Station", "", std::nullopt, std::nullopt},
      {"Quake, 1/2/2003, Gilroy", "", std::nullopt, std::nullopt},
  };
  for (const Row& row : rows) {
    const model::ReadResult result = read(with_line(peer(), 2, row.line));
    ASSERT_FALSE(result.error) << row.line;
    const model::ChannelMetadata& m = result.record.channels[0].metadata;
    EXPECT_EQ(m.component, row.component) << row.line;
    EXPECT_EQ(m.azimuth, row.azimuth) << row.line;
    EXPECT_EQ(m.horizontal, row.horizontal) << row.line;
  }
}

TEST(PeerReader, ABadValueIsNaNAndListed) {
  const model::ReadResult result = read(with_line(
      peer(), 6, "  -.6000000E-02   .70000O0E-02  -.8000000E-03   .9000000e-03  -.1D-01"));
  ASSERT_FALSE(result.error) << result.error->message;
  const model::Section& section = result.record.channels[0].sections[0];
  EXPECT_TRUE(std::isnan(section.values[6]));
  EXPECT_EQ(section.values[8], 9e-4);
  EXPECT_EQ(section.values[9], -1e-2);
  ASSERT_EQ(result.record.badValues.size(), 1u);
  const model::BadValue& bad = result.record.badValues[0];
  EXPECT_EQ(bad.line, 6u);
  EXPECT_EQ(bad.staChn, 1);
  EXPECT_EQ(bad.section, SectionKind::acceleration);
  EXPECT_EQ(bad.text, ".70000O0E-02");
}

TEST(PeerReader, ABrokenLayoutNamesTheFileLineAndWhatWasExpected) {
  struct Row {
    std::string text;
    size_t line;
    const char* expected;
  } rows[] = {
      {with_line(peer(), 4, "NPTS=     13, DT=   .0100 SEC,"), 8, "13 values as NPTS says, but"},
      {with_line(peer(), 4, "NPTS=     11, DT=   .0100 SEC,"), 7,
       "11 values as NPTS says, not more"},
      {with_line(peer(), 4, "NPTS=    x12, DT=   .0100 SEC,"), 4, "the count of values and"},
      {with_line(peer(), 4, "NPTS=     12, DT=  SEC,"), 4, "the count of values and"},
      {with_line(peer(), 4, "NPTS=      0, DT=   .0100 SEC,"), 4,
       "a count of values (NPTS) above 0"},
      {with_line(peer(), 4, "NPTS=     12, DT=  -.0100 SEC,"), 4, "an interval (DT) above 0"},
      {with_line(peer(), 4, "    12    0.01x    NPTS, DT"), 4, "the count of values and"},
      {with_line(peer(), 4, "   .1000000E-02"), 4, "the line of the count of values"},
      {with_line(peer(), 3, "TIME SERIES"), 3, "the quantity and its unit"},
      {"PEER NGA STRONG MOTION DATABASE RECORD\nx\n", 3, "the line of the count of values"},
  };
  for (const Row& row : rows) {
    const model::ReadResult result = read(row.text);
    ASSERT_TRUE(result.error) << row.expected;
    EXPECT_EQ(result.error->line, row.line) << row.expected;
    const std::string lead = "*RSN1_X.AT2, line " + std::to_string(row.line) + ": expected ";
    EXPECT_EQ(result.error->message.substr(0, lead.size()), lead) << result.error->message;
    EXPECT_NE(result.error->message.find(row.expected), std::string::npos) << result.error->message;
    EXPECT_EQ(result.error->message.find('\n'), std::string::npos);
  }
}

TEST(PeerReader, RecognisedByItsTitleUnitsAndCountLine) {
  EXPECT_TRUE(looks_like_peer(peer()));
  EXPECT_TRUE(looks_like_peer(
      with_line(peer(), 1, "  PACIFIC ENGINEERING AND ANALYSIS STRONG-MOTION DATA")));
  EXPECT_TRUE(looks_like_peer(with_line(peer(), 4, "    12    0.0100    NPTS, DT")));
  EXPECT_FALSE(looks_like_peer(with_line(peer(), 1, "MY OWN STRONG MOTION RECORD")));
  EXPECT_FALSE(looks_like_peer(with_line(peer(), 3, "ACCELERATION IN G")));
  EXPECT_FALSE(looks_like_peer(with_line(peer(), 4, "12 values at 0.01 s")));
  EXPECT_FALSE(looks_like_peer(format_fixture("cosmos.v1")));
  EXPECT_FALSE(looks_like_peer(""));
}

}  // namespace
}  // namespace tabulex
