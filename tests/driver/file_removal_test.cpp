/*
 * Checks that remove_matching deletes by wildcard yet spares directories and whatever leads to the
 * run's protected input or written outputs.
 */
#include "driver/file_removal.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support/scratch_dir.h"
#include "test_support/scripted_console.h"

namespace tabulex {
namespace {

namespace fs = std::filesystem;
using testing::write_file;

TEST(RemoveMatching, SparesTheInputAndTheOutputsUnderEveryNameAndRemovesTheRest) {
  testing::ScratchDir dir;
  ScriptedConsole console;
  tabulex::Run run(console);
  write_file("q_chn.v2x", "input\n");
  write_file("q_chn.acc", "output\n");
  write_file("a_chn.001", "temporary\n");
  write_file("B_CHN.002", "temporary\n");
  fs::create_hard_link("q_chn.v2x", "h_chn.001");
  fs::create_hard_link("q_chn.acc", "h_chn.002");
  fs::create_symlink("q_chn.v2x", "s_chn.001");
  fs::create_directory("d_chn.001");
  run.protectedInput = "q_chn.v2x";
  // The leading ./ differs from the name on disk, so comparing spellings alone would not spare
  // this output.
  run.writtenOutputs.push_back("./q_chn.acc");

  // All eight entries fit the pattern, B_CHN.002 by ignoring case, so only the sparing rules keep
  // six of them.
  remove_matching(run, "?_chn.???");

  for (const char* kept :
       {"q_chn.v2x", "q_chn.acc", "h_chn.001", "h_chn.002", "s_chn.001", "d_chn.001"}) {
    EXPECT_TRUE(fs::exists(kept)) << kept;
  }
  for (const char* gone : {"a_chn.001", "B_CHN.002"}) EXPECT_FALSE(fs::exists(gone)) << gone;
}

}  // namespace
}  // namespace tabulex
