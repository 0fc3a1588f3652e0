/*
 * The tests edit a known good record by line, column or header index, pass the text to read_cosmos
 * and check the channels, warnings, bad values or error that come back. Header values sit at fixed
 * columns, so with_int and with_real turn a value's number into a line and column, and with_field
 * pads the new text to the field's width. Line numbers are those of the unedited fixture, so an
 * edit that adds or drops a line has to come after the edits to later lines. The last test checks
 * looks_like_cosmos, which sees only the text.
 */
#include "cosmos/cosmos_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "test_support/format_fixtures.h"

namespace tabulex {
namespace {

using testing::format_fixture;
using testing::numbered_line;
using testing::with_line;
using testing::without_line;

// One record of volume 1: 13 text lines (line 1 to 13), the integer header (descriptor line 14,
// 10 lines of 10 fields of 8 columns), the real header (descriptor line 25, 17 lines of 6
// fields of 13 columns), one comment (lines 43-44), 10 values at 0.01 s in cm/s² (descriptor
// line 45, 8 fields of 10 columns on lines 46-47) and the end line 48.
std::string cosmos() { return format_fixture("cosmos.v1"); }

// The first two name the first line of values, not the descriptor line above it: integer values
// start at 15 under descriptor 14, real values at 26 under descriptor 25. with_int and with_real
// count from there.
constexpr size_t kIntLine = 15;
constexpr size_t kRealLine = 26;
constexpr size_t kDataDescriptor = 45;
constexpr size_t kEndLine = 48;

// `line` counts from 1 but `column` from 0. The value is right-justified, so "2" in a field of 8
// becomes seven blanks and the 2. It must not be longer than `width`: the subtraction is unsigned
// and would wrap to a huge padding length.
std::string with_field(std::string text, size_t line, size_t column, size_t width,
                       const std::string& value) {
  std::string changed = numbered_line(text, line);
  changed.replace(column, width, std::string(width - value.size(), ' ') + value);
  return with_line(std::move(text), line, changed);
}
// Integer header value `index` (from 1) set to `value`.
std::string with_int(std::string text, size_t index, long long value) {
  return with_field(std::move(text), kIntLine + (index - 1) / 10, (index - 1) % 10 * 8, 8,
                    std::to_string(value));
}
// Real header value `index` (from 1) set to the field text `value`.
std::string with_real(std::string text, size_t index, const std::string& value) {
  return with_field(std::move(text), kRealLine + (index - 1) / 6, (index - 1) % 6 * 13, 13, value);
}

// The name given here is the one the error messages must begin with, as the broken layout test
// checks.
model::ReadResult read(const std::string& text) { return read_cosmos(text, "quake.V1c"); }

// A copy: the result is often a temporary.
model::Channel only_channel(const model::ReadResult& result) {
  // The message is read only when the check fails, so a result without an error is never
  // dereferenced. These checks do not stop the test; with no channel at all, at(0) throws and ends
  // it there.
  EXPECT_FALSE(result.error) << result.error->message;
  EXPECT_EQ(result.record.channels.size(), 1u);
  return result.record.channels.at(0);
}

TEST(CosmosReader, ReadsTheHeadersValuesAndMetadataOfARecord) {
  const model::ReadResult result = read(cosmos());
  // The channel comes back by value, and the const reference keeps that copy alive to the end of
  // the test.
  const model::Channel& channel = only_channel(result);
  EXPECT_EQ(result.record.format, "cosmos");
  EXPECT_EQ(result.record.volume, 1);
  EXPECT_EQ(channel.volume, 1);
  EXPECT_EQ(channel.staChn, 1);
  EXPECT_EQ(channel.textHeader.size(), 13u + 2u);  // and the comment lines
  ASSERT_EQ(channel.intHeader.size(), 100u);
  // Header values are numbered from 1 in the format but from 0 in the vector: this is value 8, and
  // the year below is value 40.
  EXPECT_EQ(channel.intHeader[7], 12345);
  EXPECT_EQ(channel.intHeader[39], 2003);
  EXPECT_EQ(channel.intHeaderLines.size(), 10u);
  ASSERT_EQ(channel.realHeader.size(), 100u);
  EXPECT_EQ(channel.realHeader[65], 0.3798);
  EXPECT_EQ(channel.realHeaderLines.size(), 17u);
  EXPECT_EQ(channel.units.stated, "cm/sec2");
  EXPECT_EQ(channel.units.length, "cm");
  const model::ChannelMetadata& m = channel.metadata;
  EXPECT_EQ(m.network, "XX");
  EXPECT_EQ(m.station, "ABCD");
  EXPECT_EQ(m.component, "90 deg");
  EXPECT_EQ(m.azimuth, 90.0);
  EXPECT_EQ(m.horizontal, true);
  EXPECT_EQ(m.startTime, "2003-01-02T04:05:10.000Z");
  EXPECT_EQ(m.latitude, 35.0);
  EXPECT_EQ(m.longitude, -118.0);
  EXPECT_EQ(m.magnitude, 6.1);
  EXPECT_EQ(m.epicentralDistance, 15.0);
  EXPECT_EQ(m.eventTime, "");
  ASSERT_EQ(channel.sections.size(), 1u);
  const model::Section& section = channel.sections[0];
  EXPECT_EQ(section.kind, SectionKind::uncorrected);
  EXPECT_EQ(section.dt, 0.01);
  EXPECT_EQ(section.count, 10u);
  ASSERT_EQ(section.values.size(), 10u);
  EXPECT_EQ(section.values[2], 3.923);
  EXPECT_EQ(section.values[9], 0.25);
  EXPECT_EQ(section.textWidth, 10u);
  // The third field starts at 2 * 10 = 20. The kept text has the blanks and closing zeros of the
  // file, which the number 3.923 has lost.
  EXPECT_EQ(section.texts.substr(20, 10), "   3.92300");
}

TEST(CosmosReader, RecordsOfAFileAreChannelsInFileOrder) {
  const std::string one = cosmos();
  // The same station channel three times: numbered in file order; distinct numbers are kept.
  const model::ReadResult same = read(one + one + testing::with_crlf(one));
  ASSERT_FALSE(same.error) << same.error->message;
  ASSERT_EQ(same.record.channels.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(same.record.channels[i].staChn, i + 1);
  const model::ReadResult distinct =
      read(with_int(one, 50, 7) + with_int(one, 50, 3) + with_int(one, 50, 12));
  ASSERT_FALSE(distinct.error) << distinct.error->message;
  // Integer header value 50 becomes the station channel number. With 7, 3 and 12 the channels
  // still follow the file, not the order of their numbers.
  EXPECT_EQ(distinct.record.channels[0].staChn, 7);
  EXPECT_EQ(distinct.record.channels[1].staChn, 3);
  EXPECT_EQ(distinct.record.channels[2].staChn, 12);
}

// A record of volume 2 in three records, acceleration, velocity and displacement, and the same
// with the three blocks in one record.
TEST(CosmosReader, VelocityAndDisplacementJoinTheirAcceleration) {
  // Integer header value 1 is the volume, so this record is of volume 2. The velocity and
  // displacement records are built from it and share its channel and direction, and value 2 tells
  // which quantity they hold.
  const std::string acc = with_int(
      with_line(cosmos(), 1, "Corrected acceleration    (Format v01.20 with 13 text lines)"), 1, 2);
  const std::string vel = with_line(
      with_int(with_line(acc, 1, "Velocity data             (Format v01.20 with 13 text lines)"), 2,
               2),
      kDataDescriptor,
      "      10 velocity     pts, approx    0 secs, units=cm/sec (05),Format=(8F10.5)");
  const std::string dis = with_line(
      with_int(with_line(acc, 1, "Displacement data         (Format v01.20 with 13 text lines)"), 2,
               3),
      kDataDescriptor,
      "      10 displacement pts, approx    0 secs, units=cm     (06),Format=(8F10.5)");
  const std::string other = with_int(acc, 54, 360);
  // `other` differs from `acc` in its direction alone and stands between it and the velocity.
  // Joining a record to the one just before it would put the velocity in the wrong channel.
  const model::ReadResult result = read(acc + other + vel + dis);
  ASSERT_FALSE(result.error) << result.error->message;
  EXPECT_EQ(result.record.volume, 2);
  ASSERT_EQ(result.record.channels.size(), 2u);
  const model::Channel& joined = result.record.channels[0];
  ASSERT_EQ(joined.sections.size(), 3u);
  EXPECT_EQ(joined.sections[0].kind, SectionKind::acceleration);
  EXPECT_EQ(joined.sections[1].kind, SectionKind::velocity);
  EXPECT_EQ(joined.sections[2].kind, SectionKind::displacement);
  EXPECT_EQ(joined.units.stated, "cm/sec2, cm/sec, cm");
  EXPECT_EQ(result.record.channels[1].sections.size(), 1u);
  // Direction 360 is given as azimuth 0.
  EXPECT_EQ(result.record.channels[1].metadata.azimuth, 0.0);
  EXPECT_TRUE(result.warnings.empty());
  // A record that follows at once, without the end line.
  const model::ReadResult followed = read(without_line(acc, kEndLine) + other);
  ASSERT_FALSE(followed.error) << followed.error->message;
  EXPECT_EQ(followed.record.channels.size(), 2u);
  ASSERT_EQ(followed.warnings.size(), 1u);
  EXPECT_EQ(followed.warnings[0].line, kEndLine);

  // Blocks one after another in one record.
  std::string blocks = without_line(acc, kEndLine);
  // The second block has a data descriptor but no headers of its own, so its kind cannot come from
  // the integer header, which still says acceleration. It repeats the two data lines of the first
  // block, hence the equal values below.
  blocks += numbered_line(vel, kDataDescriptor) + "\n" + numbered_line(acc, 46) + "\n" +
            numbered_line(acc, 47) + "\nEnd-of-data for Chan  1\n";
  const model::Channel& channel = only_channel(read(blocks));
  ASSERT_EQ(channel.sections.size(), 2u);
  EXPECT_EQ(channel.sections[1].kind, SectionKind::velocity);
  EXPECT_EQ(channel.sections[1].values, channel.sections[0].values);
}

TEST(CosmosReader, HeaderLayoutsGiveTheSameValues) {
  const model::ReadResult plain = read(cosmos());
  const std::vector<double>& reals = plain.record.channels.at(0).realHeader;
  // The real header in (5F15.6) on 20 lines.
  std::string wide = " 100 Real-header values follow on  20 lines, Format= (5F15.6)\n";
  // Five fields to a line make 100 / 5 = 20 lines, as the descriptor above says. The headers are
  // compared exactly, so six decimals must be enough to write the fixture's values without loss.
  for (size_t i = 0; i < reals.size(); ++i) {
    char field[32];
    std::snprintf(field, sizeof field, "%15.6f", reals[i]);
    wide += field;
    if (i % 5 == 4) wide += "\n";
  }
  std::string text = cosmos();
  // Removes 18 lines, the descriptor and its 17 lines of values. The number removed stays at 25
  // because the following line moves up into that place each time.
  for (size_t line = kRealLine - 1; line < kRealLine + 17; ++line) {
    text = without_line(text, kRealLine - 1);
  }
  text.insert(testing::line_start(text, kRealLine - 1), wide);
  EXPECT_EQ(only_channel(read(text)).realHeader, reals);

  // Touching fields, a text header of 14 lines, other null values.
  std::string touching = with_real(cosmos(), 4, "123456.500000");
  // Both texts fill their 13 columns, so values 3 and 4 meet with no blank between them. Only a
  // split by column can tell them apart.
  touching = with_real(touching, 3, "-99999.500000");
  const model::Channel& t = only_channel(read(touching));
  EXPECT_EQ(t.realHeader[2], -99999.5);
  EXPECT_EQ(t.realHeader[3], 123456.5);
  std::string longer =
      with_line(cosmos(), 1, "Uncorrected acceleration  (Format v01.20 with 14 text lines)");
  longer.insert(testing::line_start(longer, 14), "An extra line of the preparer\n");
  EXPECT_EQ(only_channel(read(longer)).textHeader.size(), 14u + 2u);
  for (const char* nulls : {"-999,  -999.00", "-999,-999.000", "  -999 ,   -999."}) {
    const std::string line = "Values used when parameter or data value is unknown/unspecified:";
    const model::Channel& n = only_channel(
        read(with_real(with_line(cosmos(), 13, line + std::string(nulls)), 17, "-999.000000")));
    EXPECT_FALSE(n.metadata.epicentralDistance) << nulls;
    EXPECT_EQ(n.metadata.latitude, 35.0) << nulls;
  }
  // A file whose null is -9999: -999 is then a value.
  const std::string other =
      with_line(cosmos(), 13,
                "Values used when parameter or data value is unknown/unspecified:  -9999, -9999.0");
  EXPECT_EQ(only_channel(read(with_real(other, 17, "-999.000000"))).metadata.epicentralDistance,
            -999.0);
}

TEST(CosmosReader, DataFormatsAndEndLines) {
  // The rows vary the field type, the blanks, the case of the letters and the parentheses. In the
  // fourth, 1234567 has no decimal point, so F10.5 implies five decimals and gives 12.34567, while
  // -.5 keeps the point it has.
  struct Row {
    const char* descriptor;
    std::string data;
    std::vector<double> values;
  } rows[] = {
      {"       3 raw accel.   pts, approx    0 secs, units=counts (50),Format=(10I8)",
       "    1200   -3400       5",
       {1200, -3400, 5}},
      {"       2 raw accel.   pts, approx    0 secs, units= counts(50),Format=(1I8)",
       "      12\n     -34",
       {12, -34}},
      {"       2 acceleration pts, approx    0 secs, units=cm/sec2(04),Format=(1E15.6)",
       "   1.500000e-01\n  -2.500000E+00",
       {0.15, -2.5}},
      {"       3 acceleration pts, approx    0 secs, units=cm/sec2(04), Format = (8F10.5)",
       "   1.00000      -.5 1234567",
       {1, -0.5, 12.34567}},
      {"       3 acceleration pts, approx    0 secs, units=cm/sec2(04),Format=8f10.5",
       "   1.00000   2.00000   3.00000",
       {1, 2, 3}},
  };
  const std::string head = without_line(without_line(without_line(cosmos(), 48), 47), 46);
  for (const Row& row : rows) {
    for (const char* end : {"End-of-data for Chan  1 acceleration\n",
                            "/&  ----------  End of data for channel  1  ----------\n", ""}) {
      const std::string text =
          with_line(head, kDataDescriptor, row.descriptor) + row.data + "\n" + end;
      const model::ReadResult result = read(text);
      const model::Channel& channel = only_channel(result);
      EXPECT_EQ(channel.sections.at(0).values, row.values) << row.descriptor << " | " << end;
      // A missing end line is told at the line it was due.
      ASSERT_EQ(result.warnings.size(), *end == '\0' ? 1u : 0u) << row.descriptor;
      if (*end == '\0') {
        EXPECT_EQ(result.warnings[0].line,
                  static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
      }
    }
  }
}

TEST(CosmosReader, DirectionFromItsCodeOrTheStructuresAxis) {
  // The direction code is tried first: 360 is an azimuth, 400 is vertical and 501 is horizontal
  // with no known azimuth. Without a code, the angle relative to the structure is added to the
  // reference azimuth, 30 + 350 = 380, which is 20 after a full turn. With no reference there is
  // nothing to add to, and both results stay empty.
  struct Row {
    long long direction;
    long long relative;
    long long reference;
    std::optional<double> azimuth;
    std::optional<bool> horizontal;
  } rows[] = {
      {360, -999, -999, 0.0, true},          {400, -999, -999, std::nullopt, false},
      {-999, 30, 350, 20.0, true},           {-999, 30, -999, std::nullopt, std::nullopt},
      {501, -999, -999, std::nullopt, true}, {0, -999, -999, std::nullopt, std::nullopt},
  };
  for (const Row& row : rows) {
    const std::string text = with_int(
        with_int(with_int(cosmos(), 54, row.direction), 55, row.relative), 21, row.reference);
    // Binding to a member of the returned channel keeps the whole channel alive, so `m` can be
    // used below.
    const model::ChannelMetadata& m = only_channel(read(text)).metadata;
    EXPECT_EQ(m.azimuth, row.azimuth) << row.direction << " " << row.relative;
    EXPECT_EQ(m.horizontal, row.horizontal) << row.direction << " " << row.relative;
  }
  // Units of g; a start time from the day of the year.
  const std::string g = with_int(with_int(with_int(cosmos(), 3, 2), 42, -999), 43, -999);
  // Integer header values 42 and 43 are null in this record, so the date has to come from the day
  // of the year and must still be January 2.
  const model::Channel& channel = only_channel(read(g));
  EXPECT_EQ(channel.units.length, "g");
  // Milli-g has no unit of length a consumer could take it for; an unknown code leaves it to
  // the descriptor's units text.
  EXPECT_EQ(only_channel(read(with_int(cosmos(), 3, 11))).units.length, "");
  EXPECT_EQ(only_channel(read(with_int(cosmos(), 3, -999))).units.length, "cm");
  EXPECT_EQ(channel.metadata.startTime, "2003-01-02T04:05:10.000Z");
}

TEST(CosmosReader, BadValuesAreNaNAndListed) {
  const model::ReadResult result = read(with_line(cosmos(), 47, "  -1.00000          "));
  ASSERT_FALSE(result.error) << result.error->message;
  const model::Section& section = result.record.channels[0].sections[0];
  // NaN is not equal even to itself, so an equality check could not be used here.
  EXPECT_TRUE(std::isnan(section.values[9]));
  ASSERT_EQ(result.record.badValues.size(), 1u);
  EXPECT_EQ(result.record.badValues[0].line, 47u);
  EXPECT_EQ(result.record.badValues[0].staChn, 1);
  EXPECT_EQ(result.record.badValues[0].section, SectionKind::uncorrected);
  EXPECT_EQ(result.record.badValues[0].text, "");
  const model::ReadResult letters = read(with_line(cosmos(), 46, "   0.00000   1.5OOOO"));
  // The line has two of its eight fields. The second has letters O for zeros and the six after it
  // are missing, which makes seven bad values; the missing ones are not filled from the next line.
  ASSERT_EQ(letters.record.badValues.size(), 7u);
  EXPECT_EQ(letters.record.badValues[0].text, "1.5OOOO");
}

TEST(CosmosReader, ABrokenLayoutNamesTheFileLineAndWhatWasExpected) {
  const std::string two = cosmos() + cosmos();
  struct Row {
    std::string text;
    size_t line;
    // The place of the record in the file, from 1, not the number in its header. Text after one
    // whole record therefore fails as channel 2, though no header was read for it.
    int channel;
    const char* expected;
  } rows[] = {
      {without_line(cosmos(), 47), 47, 1, "10 values, but line has \"End-of-data"},
      {without_line(cosmos(), 48).substr(0, testing::line_start(cosmos(), 47)), 47, 1,
       "10 values, but the file ends after 8"},
      {with_line(cosmos(), kDataDescriptor,
                 "       9 acceleration pts, approx    0 secs, units=cm/sec2(04),Format=(8F10.5)"),
       47, 1, "9 values as the data line says, not more"},
      {with_line(cosmos(), kEndLine, "   1.00000"), 48, 1, "the end-of-data line after 10"},
      {without_line(cosmos(), 14), 14, 1, "the Integer-header line"},
      {with_field(cosmos(), 16, 8, 8, "1O"), 16, 1, "a whole number in field 2 of the Integer"},
      {with_real(cosmos(), 5, "12.5x"), 26, 1, "a number in field 5 of the Real-header line"},
      {with_real(cosmos(), 62, "-999.000000"), 36, 1, "the sample interval in milliseconds"},
      {with_line(cosmos(), 43, "   1 Remark line follows"), 43, 1, "the comment line"},
      {with_line(cosmos(), kDataDescriptor, "      10 acceleration pts, Format=(8Q10.5)"), 45, 1,
       "the data line"},
      {with_int(cosmos(), 1, 3), 15, 1, "a record of volume 0, 1 or 2"},
      {cosmos() + with_int(cosmos(), 1, 2), 63, 2, "volume 1 in integer header value 1"},
      {two.substr(0, testing::line_start(two, 55)), 55, 2, "13 text header lines, but the file"},
      {cosmos() + "Uncorrected accelerogram\n", 49, 2, "a record's first line"},
  };
  for (const Row& row : rows) {
    const model::ReadResult result = read(row.text);
    // Stops the test when there is no error, since the lines below read its members.
    ASSERT_TRUE(result.error) << row.expected;
    EXPECT_EQ(result.error->line, row.line) << result.error->message;
    EXPECT_EQ(result.error->channel, row.channel) << result.error->message;
    const std::string lead = "*quake.V1c, line " + std::to_string(row.line) + ": expected ";
    EXPECT_EQ(result.error->message.substr(0, lead.size()), lead) << result.error->message;
    // The expected text is only a part of the message, so the wording around it may change without
    // breaking the row.
    EXPECT_NE(result.error->message.find(row.expected), std::string::npos) << result.error->message;
  }
}

TEST(CosmosReader, RecognisedByTheFormatTagNotTheFirstWord) {
  EXPECT_TRUE(looks_like_cosmos(cosmos()));
  // The start of a file is enough to recognise it; the rest need not have been read.
  EXPECT_TRUE(looks_like_cosmos(cosmos().substr(0, 200)));
  EXPECT_TRUE(looks_like_cosmos(testing::with_crlf(cosmos())));
  EXPECT_FALSE(looks_like_cosmos(with_line(cosmos(), 1, "Uncorrected accelerogram")));
  // The first line still has its tag here, but the integer header line is gone, so the tag alone
  // does not decide.
  EXPECT_FALSE(looks_like_cosmos(without_line(cosmos(), 14)));
  EXPECT_FALSE(looks_like_cosmos(format_fixture("peer.at2")));
  EXPECT_FALSE(looks_like_cosmos(""));
}

}  // namespace
}  // namespace tabulex
