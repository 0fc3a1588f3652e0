#include "batch/batch_lock.h"

#include <gtest/gtest.h>

#include <optional>

#include "batch/out_dir.h"
#include "support/stop.h"
#include "test_support/scratch_dir.h"

namespace tabulex {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

// The message of the Stop a second lock ends with; empty when it is granted. Each lock opens the
// file anew, so two in one process conflict as two processes would.
std::string second_lock(int shard, int count) {
  try {
    BatchLock lock("out", shard, count);
    lock.keep();
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.status(), 1);
    return stop.message().value_or("?");
  }
  return {};
}

TEST(BatchLock, ShardsShareTheFolderAndABatchAloneExcludesEveryOther) {
  ScratchDir dir;
  const std::string busy = "*Another batch is writing into the folder out";
  const struct {
    int shard, count;  // the batch running
    int otherShard, otherCount;
    std::string message;  // of the second; empty when it may run beside the first
  } cases[] = {
      {1, 1, 1, 1, busy + "; start this one when it has ended"},
      {1, 1, 2, 3, busy + "; start this one when it has ended"},
      {2, 3, 1, 1, busy + "; start this one when it has ended"},
      {2, 3, 2, 3, busy + " as shard 2/3; start this one when it has ended"},
      {2, 3, 1, 3, ""},
      {2, 3, 2, 4, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.shard) + "/" + std::to_string(c.count) + " then " +
                 std::to_string(c.otherShard) + "/" + std::to_string(c.otherCount));
    BatchLock running("out", c.shard, c.count);
    running.keep();
    EXPECT_EQ(second_lock(c.otherShard, c.otherCount), c.message);
  }
  // Released with the batch that held it.
  EXPECT_EQ(second_lock(1, 1), "");
}

TEST(BatchLock, ABatchThatEndsBeforeWritingTakesAwayWhatItMade) {
  ScratchDir dir;
  { BatchLock refused("fresh/out", 1, 2); }
  EXPECT_FALSE(fs::exists("fresh"));
  fs::create_directories("mine");
  { BatchLock refused("mine", 1, 1); }
  EXPECT_TRUE(fs::is_empty("mine"));
  {
    BatchLock kept("out", 1, 2);
    kept.keep();
  }
  EXPECT_TRUE(fs::exists("out/.tabulex-lock-1-of-2"));
  // A folder holding only the lock files is still a batch's.
  EXPECT_NO_THROW(check_out_dir("out"));
}

}  // namespace
}  // namespace tabulex
