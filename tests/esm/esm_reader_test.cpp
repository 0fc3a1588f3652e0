/*
 * Checks how an ESM text becomes a record, mostly by changing one line of a sound fixture and
 * looking at what the change does. The fixture text goes through with_line or without_line, then
 * read(), which calls read_esm under one fixed file name. Tests of good input take the channel
 * through only_channel, which also checks that there was no error, while tests of broken input
 * look at the error's line and message. The last test covers looks_like_esm, which judges the text
 * alone.
 */
#include "esm/esm_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "test_support/format_fixtures.h"

namespace tabulex {
namespace {

using testing::format_fixture;
using testing::with_line;
using testing::without_line;

// 64 header lines, then 5 values at 0.01 s in cm/s² (lines 65-69), filtered.
std::string esm() { return format_fixture("esm.asc"); }

constexpr size_t kFirstSample = 27;
constexpr size_t kNdata = 30;
constexpr size_t kFilterType = 43;
constexpr size_t kDataType = 50;

// The name is the same for each text, so the error test can spell out the start of every message.
model::ReadResult read(const std::string& text) {
  return read_esm(text, "XX.ABCD..HNE.D.20030102.040506.C.ACC.ASC");
}

// A copy: the result is often a temporary.
model::Channel only_channel(const model::ReadResult& result) {
  // The message is evaluated only when the check fails, so a result without an error is never
  // dereferenced.
  EXPECT_FALSE(result.error) << result.error->message;
  EXPECT_EQ(result.record.channels.size(), 1u);
  // The checks above do not stop the test; at() throws if there is no channel instead of reading
  // past the end.
  return result.record.channels.at(0);
}

TEST(EsmReader, ReadsTheKeysTheValuesAndTheirTexts) {
  const model::ReadResult result = read(esm());
  // Binding the returned copy to a const reference keeps it alive to the end of the test.
  const model::Channel& channel = only_channel(result);
  EXPECT_EQ(result.record.format, "esm");
  EXPECT_EQ(result.record.volume, 2);
  EXPECT_EQ(channel.textHeader.size(), 64u);
  EXPECT_EQ(channel.textHeader[56], "ORIGINAL_DATA_MEDIATOR: ");
  EXPECT_EQ(channel.units.stated, "cm/s^2");
  EXPECT_EQ(channel.units.length, "cm");
  const model::ChannelMetadata& m = channel.metadata;
  EXPECT_EQ(m.network, "XX");
  EXPECT_EQ(m.station, "ABCD");
  EXPECT_EQ(m.component, "HNE");
  EXPECT_EQ(m.azimuth, 90.0);
  EXPECT_EQ(m.horizontal, true);
  // The first sample is 4 s after the event, so mixing up the two times would show.
  EXPECT_EQ(m.startTime, "2003-01-02T04:05:10.000Z");
  EXPECT_EQ(m.eventTime, "2003-01-02T04:05:06.000Z");
  EXPECT_EQ(m.latitude, 42.3);
  EXPECT_EQ(m.longitude, 13.4);
  EXPECT_EQ(m.magnitude, 5.1);
  EXPECT_EQ(m.epicentralDistance, 27.5);
  const model::Section& section = channel.sections.at(0);
  EXPECT_EQ(section.kind, SectionKind::acceleration);
  EXPECT_EQ(section.dt, 0.01);
  EXPECT_EQ(section.count, 5u);
  EXPECT_EQ(section.values, (std::vector<double>{0, 1.25, -2.5, 0.75, -0.125}));
  EXPECT_EQ(section.textWidth, 10u);
  // The texts stand end to end in columns of textWidth, so value 2 starts at 2 * 10 = 20, with its
  // leading blank and trailing zeros kept.
  EXPECT_EQ(section.texts.substr(20, 10), " -2.500000");
  // The peak the header states is the signed value of largest magnitude, at its time.
  EXPECT_EQ(section.values[2], -2.5);
  EXPECT_EQ(2 * section.dt, 0.02);
}

TEST(EsmReader, EveryFormOfTheFirstSampleTimeGivesTheSameInstant) {
  for (const char* time : {"20030102_040510.000", "20030102_040510", "02/01/2003 04:05:10.000",
                           "2003/01/02 04:05:10.000", "2003-01-02T04:05:10.000000"}) {
    const std::string line = std::string("DATE_TIME_FIRST_SAMPLE_YYYYMMDD_HHMMSS: ") + time;
    EXPECT_EQ(only_channel(read(with_line(esm(), kFirstSample, line))).metadata.startTime,
              "2003-01-02T04:05:10.000Z")
        << time;
  }
  const std::string other = with_line(with_line(esm(), 3, "EVENT_DATE_YYYYMMDD: 2003/01/02"), 4,
                                      "EVENT_TIME_HHMMSS: 04:05:06.75");
  EXPECT_EQ(only_channel(read(other)).metadata.eventTime, "2003-01-02T04:05:06.750Z");
}

// An empty filter makes acceleration uncorrected and volume 1, but displacement stays volume 2
// without one. The type is matched in either case.
TEST(EsmReader, VolumeAndQuantityFromDataTypeAndFilter) {
  struct Row {
    const char* type;
    const char* filter;
    SectionKind kind;
    int volume;
  } rows[] = {
      {"ACCELERATION", "BUTTERWORTH", SectionKind::acceleration, 2},
      {"Acceleration", "", SectionKind::uncorrected, 1},
      {"VELOCITY", "BUTTERWORTH", SectionKind::velocity, 2},
      {"DISPLACEMENT", "", SectionKind::displacement, 2},
  };
  for (const Row& row : rows) {
    // Each edit puts one line in place of one, so the line numbers still hold for the next edit.
    const std::string text =
        with_line(with_line(esm(), kDataType, std::string("DATA_TYPE: ") + row.type), kFilterType,
                  std::string("FILTER_TYPE: ") + row.filter);
    const model::ReadResult result = read(text);
    EXPECT_EQ(only_channel(result).sections.at(0).kind, row.kind) << row.type << row.filter;
    EXPECT_EQ(result.record.volume, row.volume) << row.type << row.filter;
  }
  // Velocity files name their peak after it; a value with colons stays whole; empty is unknown.
  std::string velocity = with_line(esm(), 40, "PGV_CM/S: 1.2");
  velocity = with_line(velocity, 41, "TIME_PGV_S: 0.01");
  velocity = with_line(velocity, 57, "ORIGINAL_DATA_MEDIATOR: https://example.org:8080/x");
  velocity = with_line(velocity, 9, "MAGNITUDE_W: ");
  const model::Channel& channel = only_channel(read(velocity));
  EXPECT_EQ(channel.textHeader[56], "ORIGINAL_DATA_MEDIATOR: https://example.org:8080/x");
  EXPECT_FALSE(channel.metadata.magnitude);  // MAGNITUDE_L is empty too
  // CRLF line ends must not change the values read.
  EXPECT_EQ(only_channel(read(testing::with_crlf(esm()))).sections.at(0).values,
            only_channel(read(esm())).sections.at(0).values);
}

TEST(EsmReader, BadValuesAreNaNAndListedTrailingBlankLinesAreNot) {
  const model::ReadResult result = read(with_line(esm(), 67, "-2.5OOOOO") + "\n  \n");
  const model::Channel& channel = only_channel(result);
  EXPECT_TRUE(std::isnan(channel.sections.at(0).values[2]));
  ASSERT_EQ(result.record.badValues.size(), 1u);
  EXPECT_EQ(result.record.badValues[0].line, 67u);
  EXPECT_EQ(result.record.badValues[0].text, "-2.5OOOOO");
  // A blank line among the five values is different: it takes a value's place and is listed.
  const model::ReadResult blank = read(with_line(esm(), 67, ""));
  ASSERT_EQ(blank.record.badValues.size(), 1u);
  EXPECT_EQ(blank.record.badValues[0].line, 67u);
}

TEST(EsmReader, ABrokenLayoutNamesTheFileLineAndWhatWasExpected) {
  struct Row {
    std::string text;
    size_t line;
    const char* expected;
  } rows[] = {
      {with_line(esm(), kNdata, "NDATA: 6"), 70, "6 values as NDATA says, but the file ends"},
      {with_line(esm(), kNdata, "NDATA: 4"), 69, "4 values as NDATA says, not more"},
      {with_line(esm(), kNdata, "NDATA: five"), kNdata, "a count of values above 0"},
      {with_line(esm(), 29, "SAMPLING_INTERVAL_S: 0"), 29, "an interval in seconds above 0"},
      {without_line(esm(), 20), 64, "a header line \"KEY: value\""},
      {with_line(esm(), 20, "LOCATION: \nEXTRA: 1"), 65, "the first value after 64 header"},
      {with_line(esm(), 32, "CHANNEL: HNE"), 64, "the key STREAM"},
      {with_line(esm(), kDataType, "DATA_TYPE: ACCELERATION RESPONSE SPECTRUM"), kDataType,
       "a DATA_TYPE of ACCELERATION"},
      {with_line(esm(), kFirstSample, "DATE_TIME_FIRST_SAMPLE_YYYYMMDD_HHMMSS: 2003-13-02"),
       kFirstSample, "the time of the first sample"},
      {with_line(esm(), 17, "STATION_LATITUDE_DEGREE: 42.3N"), 17, "a number after STATION_LAT"},
      {esm().substr(0, testing::line_start(esm(), 30)), 30, "64 header lines"},
  };
  for (const Row& row : rows) {
    const model::ReadResult result = read(row.text);
    // Stops here when there is no error, since the lines below dereference it.
    ASSERT_TRUE(result.error) << row.expected;
    EXPECT_EQ(result.error->line, row.line) << result.error->message;
    // The message must begin with this lead, while the row's own words may stand anywhere in it.
    const std::string lead = "*XX.ABCD..HNE.D.20030102.040506.C.ACC.ASC, line " +
                             std::to_string(row.line) + ": expected ";
    EXPECT_EQ(result.error->message.substr(0, lead.size()), lead) << result.error->message;
    EXPECT_NE(result.error->message.find(row.expected), std::string::npos) << result.error->message;
  }
}

TEST(EsmReader, RecognisedByItsFirstKeysAndHeaderFormat) {
  EXPECT_TRUE(looks_like_esm(esm()));
  EXPECT_TRUE(looks_like_esm(esm().substr(0, 300)));
  EXPECT_FALSE(looks_like_esm(with_line(esm(), 49, "HEADER_FORMAT: OTHER 2.0")));
  EXPECT_FALSE(looks_like_esm(with_line(esm(), 2, "EVENT: X")));
  EXPECT_FALSE(looks_like_esm(format_fixture("knet.ns")));
}

}  // namespace
}  // namespace tabulex
