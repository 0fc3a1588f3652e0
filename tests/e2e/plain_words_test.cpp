// What the run says about itself: whole names in the log, words it does not know, where a
// damaged file went wrong, and names that begin with dots.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/e2e_run.h"

namespace tabulex::testing {
namespace {

namespace fs = std::filesystem;

std::string example(const std::string& name) {
  return read_file(fs::path(TABULEX_SOURCE_DIR) / "examples" / name);
}

// The record with the first 10 columns of line `lineNo` (from 1) replaced by `text`.
std::string with_field(std::string record, size_t lineNo, const std::string& text) {
  size_t start = 0;
  for (size_t i = 1; i < lineNo; ++i) start = record.find('\n', start) + 1;
  record.replace(start, text.size(), text);
  return record;
}

TEST(WholeNames, LongPathKeepsItsCommandLineAndReportWhole) {
  E2eRun run;
  const std::string folder = "Imperial_Valley_1940_El_Centro_array_9_" + std::string(90, 'x');
  fs::create_directory(folder);
  const std::string path = folder + "/quake.v2";
  write_file(path, with_field(example("quake.v2"), 47, "    -0.04O"));
  run.run({path, "overwrite"});
  EXPECT_EQ(run.result.status, 1);
  const std::string log = run.file("tabulex.log");
  const std::string first = command_line_log({path, "overwrite"});
  EXPECT_EQ(line_of(log, 0), first);
  EXPECT_EQ(line_of(run.result.output, 0), first);
  EXPECT_NE(
      log.find("*Bad value in file " + path + ", line 47 (Chn 1 acceleration): \"    -0.04O\"\n"),
      std::string::npos)
      << log;
  EXPECT_EQ(log.find("Array too short"), std::string::npos);
  EXPECT_EQ(log.find("mesag too long"), std::string::npos);
}

TEST(DotNames, OutputsAreNamedAfterWhatFollowsTheLeadingDots) {
  E2eRun run;
  write_file(".hidden.v2", example("quake.v2"));
  run.run({".hidden.v2", "measures"});
  EXPECT_EQ(run.result.status, 0) << run.result.output;
  for (const char* name : {"hidden.acc", "hidden.vel", "hidden.dis", "hidden.measures.csv"}) {
    EXPECT_TRUE(fs::exists(name)) << name;
  }
  for (const std::string& name : run.files()) {
    EXPECT_TRUE(name == ".hidden.v2" || name[0] != '.') << name;
  }
}

}  // namespace
}  // namespace tabulex::testing
