/*
 * Checks how a batch command line is recognised and taken apart. is_batch_command gets the program
 * name first and looks for an output folder; read_batch_options gets only what follows the name
 * and sorts it into settings, words and inputs. A line it refuses ends in a Stop, which the last
 * test catches and examines.
 */
#include "batch/batch_options.h"

#include <gtest/gtest.h>

#include "support/stop.h"

namespace tabulex {
namespace {

TEST(BatchOptions, TheBatchIsAskedForByAnOutputFolderBeforeAnyDoubleDash) {
  EXPECT_TRUE(is_batch_command({"tabulex", "-o", "out", "in"}));
  EXPECT_TRUE(is_batch_command({"tabulex", "in", "--out-dir", "out"}));
  EXPECT_TRUE(is_batch_command({"tabulex", "--out-dir=out", "in"}));
  EXPECT_TRUE(is_batch_command({"tabulex", "-oout", "in"}));
  EXPECT_FALSE(is_batch_command({"tabulex", "quake.v2", "overwrite"}));
  EXPECT_FALSE(is_batch_command({"tabulex", "--", "-o"}));
  EXPECT_FALSE(is_batch_command({"tabulex"}));
}

// OverWrite ends up in neither list, so it is a setting; as --force is given too, the check on
// force can't tell which of them set it. After the double dash plot, -j and overwrite are plain
// inputs.
TEST(BatchOptions, WordsInAnyCaseAreKeptAsWrittenAndEverythingElseIsAnInput) {
  const BatchOptions options = read_batch_options(
      {"SPECTRA", "in1", "--jobs", "3", "OverWrite", "--out-dir=out", "--force", "Plot", "ktest=0",
       "measures", "--shard=2/5", "--", "plot", "-j", "overwrite"});
  EXPECT_EQ(options.outDir, "out");
  EXPECT_EQ(options.jobs, 3);
  EXPECT_TRUE(options.force);
  EXPECT_EQ(options.shard, 2);
  EXPECT_EQ(options.shardCount, 5);
  EXPECT_EQ(options.words, (std::vector<std::string>{"SPECTRA", "Plot", "ktest=0", "measures"}));
  EXPECT_EQ(options.inputs, (std::vector<std::string>{"in1", "plot", "-j", "overwrite"}));
}

// A name that merely begins like the word ktest is an input, and so is a dash alone.
TEST(BatchOptions, DefaultsAreEveryCoreAndNoShard) {
  const BatchOptions options = read_batch_options({"-o", "out", "ktestdata.v2", "-"});
  EXPECT_EQ(options.jobs, 0);
  EXPECT_FALSE(options.force);
  EXPECT_EQ(options.shardCount, 1);
  EXPECT_TRUE(options.words.empty());
  EXPECT_EQ(options.inputs, (std::vector<std::string>{"ktestdata.v2", "-"}));
}

TEST(BatchOptions, ShortFlagsTakeTheirValueWrittenRightAfterThem) {
  const BatchOptions options =
      read_batch_options({"-oout", "-j2", "periods=0.1:10:20", "DAMPINGS=5", "in"});
  EXPECT_EQ(options.outDir, "out");
  EXPECT_EQ(options.jobs, 2);
  EXPECT_EQ(options.words, (std::vector<std::string>{"periods=0.1:10:20", "DAMPINGS=5"}));
  EXPECT_EQ(options.inputs, (std::vector<std::string>{"in"}));
}

TEST(BatchOptions, UsageErrorsStopWithStatus2) {
  const std::vector<std::vector<std::string>> cases = {
      {"-o", "out"},
      {"-o", "out", "-j", "1025", "in"},
      {"-o", "out", "-j", "-1", "in"},
      {"-o", "out", "-j", "2x", "in"},
      {"-o", "out", "--shard", "0/2", "in"},
      {"-o", "out", "--shard", "2/", "in"},
      {"-o", "out", "--shard=a/b", "in"},
      {"-o", "", "in"},
      {"-o", "out", "KTEST:9", "in"},
      {"-o", "out", "ktest", "-o", "x"},
      {"-o", "out", "--plot", "in"},
      {"-o", "out", "-x", "in"},
      {"-o=out", "in"},
      {"-o", "out", "periods=0:1:5", "in"},
      {"-o", "out", "dampings=100", "in"},
  };
  for (const auto& args : cases) {
    try {
      read_batch_options(args);
      // Names the case by its fourth argument, or by the second in a shorter list, so a case needs
      // at least two arguments; at() would throw otherwise.
      ADD_FAILURE() << "accepted: " << args.at(3 < args.size() ? 3 : 1);
    } catch (const Stop& stop) {
      EXPECT_EQ(stop.status(), kUsageStatus);
      // Leaves the whole test when there is no message, since the next line dereferences it.
      ASSERT_TRUE(stop.message());
      EXPECT_EQ(stop.message()->front(), '*');
    }
  }
}

}  // namespace
}  // namespace tabulex
