/*
 * Reads a small K-NET text and edited copies of it, and checks the record, the warnings or the
 * error that read_knet returns. The edits replace, drop or append lines, or cut the text short, so
 * the line a message should name is known beforehand. Cases that should succeed go through
 * only_channel, which takes out the single channel; the layout cases look at the error instead.
 * The last test covers looks_like_knet, which only answers yes or no.
 */
#include "knet/knet_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "test_support/format_fixtures.h"

namespace tabulex {
namespace {

using testing::format_fixture;
using testing::with_line;

// 20 counts at 20 Hz, N-S, 3920 gal / 6182761 counts, mean 8000 counts; data from line 18.
std::string knet() { return format_fixture("knet.ns"); }

// The name matters to the layout test, where the error message must begin with it.
model::ReadResult read(const std::string& text) { return read_knet(text, "XYZ0010301021305.NS"); }

// A copy: the result is often a temporary.
model::Channel only_channel(const model::ReadResult& result) {
  // EXPECT lets the test run on after a failure, so at(0) is used below: with no channel it
  // throws, where [] would be undefined.
  EXPECT_FALSE(result.error) << result.error->message;
  EXPECT_EQ(result.record.channels.size(), 1u);
  return result.record.channels.at(0);
}

TEST(KnetReader, CountsTimesTheScaleFactorLessTheMean) {
  const model::ReadResult result = read(knet());
  const model::Channel& channel = only_channel(result);
  EXPECT_EQ(result.record.format, "knet");
  EXPECT_EQ(result.record.volume, 1);
  EXPECT_EQ(channel.volume, 1);
  EXPECT_EQ(channel.textHeader.size(), 17u);
  EXPECT_EQ(channel.units.stated, "gal");
  EXPECT_EQ(channel.units.length, "cm");
  const model::ChannelMetadata& m = channel.metadata;
  EXPECT_EQ(m.network, "K-NET");
  EXPECT_EQ(m.station, "XYZ001");
  EXPECT_EQ(m.component, "N-S");
  EXPECT_EQ(m.azimuth, 0.0);
  EXPECT_EQ(m.horizontal, true);
  EXPECT_EQ(m.startTime, "2003-01-02T04:05:15.000Z");  // 13:05:30 JST less 15 s
  EXPECT_EQ(m.eventTime, "2003-01-02T04:05:00.000Z");
  EXPECT_EQ(m.latitude, 35.2);
  EXPECT_EQ(m.longitude, 139.3);
  EXPECT_EQ(m.magnitude, 5.0);
  EXPECT_FALSE(m.epicentralDistance);
  const model::Section& section = channel.sections.at(0);
  EXPECT_EQ(section.kind, SectionKind::uncorrected);
  EXPECT_EQ(section.dt, 0.05);
  EXPECT_EQ(section.count, 20u);
  ASSERT_EQ(section.values.size(), 20u);
  EXPECT_TRUE(section.texts.empty());
  // One count is about 6.34e-4 gal. The counts at indexes 4 and 5 stand 20 above and 20 below the
  // mean, so they come out as +0.01268 and -0.01268.
  const double gal = 3920.0 / 6182761.0;
  EXPECT_DOUBLE_EQ(section.values[4], 20 * gal);
  EXPECT_DOUBLE_EQ(section.values[5], -20 * gal);
  EXPECT_EQ(section.values[0], 0.0);
  double peak = 0;
  for (double v : section.values) peak = std::max(peak, std::fabs(v));
  EXPECT_NEAR(peak, 0.0126804, 1e-7);  // the header's 0.013 gal
}

TEST(KnetReader, DirectionsOfBothNetworks) {
  struct Row {
    const char* dir;
    const char* format;
    std::optional<double> azimuth;
    bool horizontal;
  } rows[] = {
      {"E-W", "knet", 90.0, true},          {"U-D", "knet", std::nullopt, false},
      {"1", "kiknet", std::nullopt, true},  {"2", "kiknet", std::nullopt, true},
      {"3", "kiknet", std::nullopt, false}, {"4", "kiknet", 0.0, true},
      {"5", "kiknet", 90.0, true},          {"6", "kiknet", std::nullopt, false},
  };
  for (const Row& row : rows) {
    const model::ReadResult result =
        read(with_line(knet(), 13, std::string("Dir.              ") + row.dir));
    const model::Channel& channel = only_channel(result);
    EXPECT_EQ(result.record.format, row.format) << row.dir;
    // The std::string makes this compare the characters; two const char pointers would be compared
    // by address.
    EXPECT_EQ(channel.metadata.network, row.format == std::string("knet") ? "K-NET" : "KiK-net");
    EXPECT_EQ(channel.metadata.azimuth, row.azimuth) << row.dir;
    EXPECT_EQ(channel.metadata.horizontal, row.horizontal) << row.dir;
  }
}

TEST(KnetReader, LabelVariantsLineEndsAndLastLines) {
  const model::ReadResult plain = read(knet());
  std::string variant = with_line(knet(), 3, "Lon.              139.200");
  variant = with_line(variant, 8, "Station Lon.      139.3000");
  variant = with_line(variant, 15, "Max Acc. (gal)    0.013");
  variant = with_line(variant, 20, "    8000     8000     8000     8000");  // no trailing blank
  const std::string oneMore = knet() + "    8000\n";
  for (const std::string& text : {variant, testing::with_crlf(knet())}) {
    const model::Channel& channel = only_channel(read(text));
    EXPECT_EQ(channel.sections.at(0).values, plain.record.channels[0].sections[0].values);
    EXPECT_EQ(channel.metadata.longitude, 139.3);
  }
  // A last line of one value: kept, though the duration says 20, and told.
  const model::ReadResult more = read(oneMore);
  EXPECT_EQ(only_channel(more).sections.at(0).count, 21u);
  ASSERT_EQ(more.warnings.size(), 1u);
  // The warning is placed at the Duration line rather than at the extra count.
  EXPECT_EQ(more.warnings[0].line, 12u);
  EXPECT_TRUE(plain.warnings.empty());
}

TEST(KnetReader, ABadCountIsNaNAndLeftOutOfTheMean) {
  const model::ReadResult result =
      read(with_line(knet(), 20, "    8000     80x0     8000     8000 "));
  const model::Channel& channel = only_channel(result);
  const std::vector<double>& values = channel.sections.at(0).values;
  EXPECT_TRUE(std::isnan(values[17]));
  EXPECT_EQ(values[16], 0.0);
  ASSERT_EQ(result.record.badValues.size(), 1u);
  EXPECT_EQ(result.record.badValues[0].line, 20u);
  EXPECT_EQ(result.record.badValues[0].text, "80x0");
}

TEST(KnetReader, ABrokenLayoutNamesTheFileLineAndWhatWasExpected) {
  struct Row {
    std::string text;
    size_t line;
    const char* expected;
  } rows[] = {
      {testing::without_line(knet(), 9), 9, "a header line beginning \"Station Height\""},
      {with_line(knet(), 11, "Sampling Freq(Hz) 100"), 11, "the sampling frequency"},
      {with_line(knet(), 11, "Sampling Freq(Hz) 1.5E-320Hz"), 11, "the sampling frequency"},
      {with_line(knet(), 14, "Scale Factor      3920/6182761"), 14, "the scale factor"},
      {with_line(knet(), 14, "Scale Factor      3920(gal)/0"), 14, "the scale factor"},
      {with_line(knet(), 10, "Record Time       2003/02/30 13:05:30"), 10, "the record time"},
      {with_line(knet(), 13, "Dir.              X"), 13, "a direction N-S, E-W, U-D or 1 to 6"},
      {with_line(knet(), 7, "Station Lat.      35.2N"), 7, "a number after \"Station Lat\""},
      {knet().substr(0, testing::line_start(knet(), 18)), 18, "the counts"},
      {knet().substr(0, testing::line_start(knet(), 12)), 12, "the header line \"Duration"},
  };
  for (const Row& row : rows) {
    const model::ReadResult result = read(row.text);
    ASSERT_TRUE(result.error) << row.expected;
    EXPECT_EQ(result.error->line, row.line) << result.error->message;
    const std::string lead =
        "*XYZ0010301021305.NS, line " + std::to_string(row.line) + ": expected ";
    EXPECT_EQ(result.error->message.substr(0, lead.size()), lead) << result.error->message;
    EXPECT_NE(result.error->message.find(row.expected), std::string::npos) << result.error->message;
  }
}

TEST(KnetReader, RecognisedByItsLabels) {
  EXPECT_TRUE(looks_like_knet(knet()));
  EXPECT_TRUE(looks_like_knet(knet().substr(0, 100)));
  EXPECT_FALSE(looks_like_knet(" " + knet()));
  EXPECT_FALSE(looks_like_knet(with_line(knet(), 14, "Scale             3920(gal)/6182761")));
  EXPECT_FALSE(looks_like_knet(format_fixture("esm.asc")));
}

}  // namespace
}  // namespace tabulex
