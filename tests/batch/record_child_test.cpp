/*
 * Hands convert_into() small lambdas as the single run and checks the summary decoded from the
 * text it returns. A lambda acts through what it is passed: it fills the record, writes tables
 * into the given folder or lines to the console, and returns whether it finished. The folder
 * "scratch" is created before each call, since the tables are written straight into it.
 */
#include "batch/record_child.h"

#include <gtest/gtest.h>

#include "batch/catalogue.h"
#include "batch/record_summary.h"
#include "test_support/scratch_dir.h"

namespace tabulex::testing {
namespace {

namespace fs = std::filesystem;

// Also builds the vertical channel: isHorizontal sets the flag, and that channel is given no
// azimuth.
model::Channel horizontal(int staChn, std::optional<double> azimuth, bool isHorizontal) {
  model::Channel c;
  c.staChn = staChn;
  c.volume = 2;
  c.metadata.azimuth = azimuth;
  c.metadata.horizontal = isHorizontal;
  c.sections = {{SectionKind::acceleration, 0.01, 3, {0.5, -1.0, 0.25}, {}, 0}};
  return c;
}

// A single run that reads a vertical channel and a horizontal pair, and writes the tables the
// case asks for.
SingleRun run_writing(bool measures, bool rotd) {
  // Captures by value, because the returned function runs after this call's parameters are gone.
  return [=](Console&, const std::vector<std::string>&, const fs::path& dir, model::Record* r) {
    r->volume = 2;
    r->format = "cosmos";
    r->channels = {horizontal(1, std::nullopt, false), horizontal(2, 0, true),
                   horizontal(3, 90, true)};
    if (measures) {
      // The numbers tell a numeric comparison from one of text: 1000.5 on channel 2 is the largest
      // value, but as text "99.5" would win and name channel 3.
      write_file(dir / "q.measures.csv",
                 "station_channel,pga\r\n1,356.1\r\n2,1000.5\r\n3,99.5\r\n");
    }
    if (rotd) write_file(dir / "q.rotd.csv", "period,damping,rotd50_psa\r\n0.1,0.05,7\r\n");
    return ConversionResult{0, std::nullopt, true};
  };
}

TEST(RecordChild, TheRunsTablesGiveTheLargestPgaAndTheRotdPair) {
  // A pair named in the words keeps its order, 3 before 1, and the word may be in capitals.
  // Without the measures table the PGA stays empty, although the channels hold samples. Naming
  // channel 1 twice gives no pair even though the RotD table was written.
  const struct {
    bool measures, rotd;
    std::vector<std::string> words;
    const char* pgaMax;
    const char* pgaChannel;
    const char* pair;
  } cases[] = {
      {true, true, {"measures", "rotd"}, "1000.5", "2", "2 3"},  // the pair found by itself
      {true, true, {"ROTD=3,1"}, "1000.5", "2", "3 1"},          // or as named
      {false, false, {}, "", "", ""},                            // neither table written
      {false, true, {"rotd=1,1"}, "", "", ""},                   // a pair no pair
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    fs::create_directory("scratch");
    const auto summary = decode_summary(
        convert_into(run_writing(c.measures, c.rotd), "scratch", {"/data/q.v2"}, c.words));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->pgaMax, c.pgaMax) << c.pair;
    EXPECT_EQ(summary->pgaChannel, c.pgaChannel) << c.pair;
    EXPECT_EQ(summary->rotdChannels, c.pair) << c.pair;
  }
}

// The run's own word that it got to its end decides between counted errors and a stop, whatever
// its lines say.
TEST(RecordChild, TheStatusFollowsWhetherTheRunFinishedNotItsLines) {
  // Each case's last line points the wrong way. The unfinished run ends on an ordinary closing
  // line, which becomes its message; the finished one ends on "Stop", yet its message is the
  // earlier error line.
  const struct {
    bool finished;
    std::vector<std::string> lines;
    const char* status;
    const char* message;
  } cases[] = {
      {false,
       {"Err: Bad header", "Headers for each channel are in file ChnNNNv2.hdr"},
       kFailed,
       "Headers for each channel are in file ChnNNNv2.hdr"},
      {true, {"Err: Bad header", "Rd err, line=   7; Stop"}, kErrors, "Err: Bad header"},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    fs::create_directory("scratch");
    const SingleRun run = [&](Console& console, const std::vector<std::string>&, const fs::path&,
                              model::Record*) {
      for (const std::string& line : c.lines) console.write_line(line);
      return ConversionResult{1, std::nullopt, c.finished};
    };
    const auto summary = decode_summary(convert_into(run, "scratch", {"/data/q.v2"}, {}));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->status, c.status) << c.finished;
    EXPECT_EQ(summary->message, c.message) << c.finished;
  }
}

}  // namespace
}  // namespace tabulex::testing
