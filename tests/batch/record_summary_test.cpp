/*
 * Feeds summarize() the exit status, the finished flag, the printed lines, the record and the
 * names in the folder, and checks the summary's fields. Lines and flag give status and message;
 * the record describes the channels, with header file names as the fallback when it is empty.
 */
#include "batch/record_summary.h"

#include <gtest/gtest.h>

#include "batch/catalogue.h"

namespace tabulex {
namespace {

const std::vector<std::string> kFinished = {
    "tabulex /d/q.v2 overwrite", "Err: Bad header",
    "File q.acc written with  2 columns of accel data, and time in Col 1.",
    "Headers for each channel are in file ChnNNNv2.hdr"};

TEST(RecordSummary, TheStatusAndMessageFollowHowTheRunEnded) {
  struct Case {
    int exitStatus;
    bool finished;
    std::vector<std::string> lines;
    std::string status;
    std::string message;
  };
  // The closing line is followed by a failure, so the message must be that last line and not the
  // earlier "Err: Bad header".
  std::vector<std::string> closeFailed = kFinished;
  closeFailed.push_back("*Error writing file q.acc; Stop");
  // A stopped run's message is its last telling line: blank lines, "*Terminating*" and
  // "Stopping.." are passed over, and leading spaces are dropped. A run that finished with exit
  // status 1 but printed no error line has errors and an empty message.
  const std::vector<Case> cases = {
      {0,
       true,
       {"tabulex q.v2 overwrite", "Headers for each channel are in file ChnNNNv2.hdr"},
       kConverted,
       ""},
      {1, true, kFinished, kErrors, "Err: Bad header"},
      {1,
       false,
       {"tabulex q.v2 overwrite", "Rd err, line=   7", "*Terminating*", " "},
       kFailed,
       "Rd err, line=   7"},
      {1, false, {"  Err reading Sd,Sv,Sa,PSV", "Stopping.."}, kFailed, "Err reading Sd,Sv,Sa,PSV"},
      {1, true, {"x", "(Header files for each channel are in files ChnNNNv3.Hdr)"}, kErrors, ""},
      {1, false, closeFailed, kFailed, "*Error writing file q.acc; Stop"},
  };
  for (const Case& c : cases) {
    const RecordSummary summary = summarize(c.exitStatus, c.finished, c.lines, model::Record{}, {});
    EXPECT_EQ(summary.status, c.status) << c.lines.back();
    EXPECT_EQ(summary.message, c.message) << c.lines.back();
  }
}

TEST(RecordSummary, TheRecordsValuesDescribeItAndTheFolderGivesTheOutputs) {
  model::Record record;
  record.volume = 1;
  record.channels.resize(3);
  record.channels[0].staChn = 12;
  record.channels[0].sections = {
      {SectionKind::uncorrected, 0.005, 300, std::vector<double>(300), {}, 0}};
  record.channels[1].staChn = 7;
  record.channels[1].film = true;
  // A film channel has no section here, so its 41 pair times give its point count.
  record.channels[1].pairs.times.resize(41);
  // A long section read for the page alone keeps no values: its count stands for them.
  record.channels[2].staChn = 9;
  record.channels[2].sections = {{SectionKind::uncorrected, 0.005, 20000, {}, {}, 0}};
  // The record's own error takes precedence over "Err: Bad header" among the printed lines.
  record.errors = {"*Err reading digitized pairs, bad number in pair line 3"};
  const RecordSummary summary =
      summarize(1, true, kFinished, record,
                {"Chn007v1.Hdr", "Chn012v1.Hdr", "q.007", "q.ac1", "tabulex.log", "_error.msg"});
  EXPECT_EQ(summary.volume, "1");
  EXPECT_EQ(summary.channels, "3");
  // Channels keep the record's order, 12 7 9, and the points follow it, so the two lists match
  // item by item.
  EXPECT_EQ(summary.stationChannels, "12 7 9");
  EXPECT_EQ(summary.points, "300 41 20000");
  EXPECT_EQ(summary.dt, "0.005");
  EXPECT_EQ(summary.outputs, "q.007 q.ac1");
  EXPECT_EQ(summary.message, "*Err reading digitized pairs, bad number in pair line 3");
  EXPECT_EQ(decode_summary(encode_summary(summary))->outputs, summary.outputs);
}

TEST(RecordSummary, WithoutTheValuesTheHeaderFilesNameTheChannels) {
  // Header names match in either case and need three digits: CHN003V2.HDR gives volume 2 and
  // channel 3, while chn01v2.hdr has two digits and is listed as an ordinary output.
  const RecordSummary summary =
      summarize(1, false, {"Input file couldnt be opened"}, model::Record{},
                {"CHN003V2.HDR", "Chn010v2.Hdr", "chn01v2.hdr", "tabulex.log"});
  EXPECT_EQ(summary.volume, "2");
  EXPECT_EQ(summary.stationChannels, "3 10");
  EXPECT_EQ(summary.outputs, "chn01v2.hdr");
}

}  // namespace
}  // namespace tabulex
