// A conversion given a directory of its own writes and cleans up there alone: the current
// directory, where the input is named from, keeps what it held. A conversion that stops on a
// damaged file says where in which file. A conversion says whether it got to its end.

#include "driver/conversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/stop.h"
#include "test_support/format_fixtures.h"
#include "test_support/scratch_dir.h"
#include "test_support/scripted_console.h"

namespace tabulex {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::write_file;

std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(Conversion, WritesAndCleansUpInItsOutputDirectoryOnly) {
  testing::ScratchDir scratch;
  const fs::path examples = fs::path(TABULEX_SOURCE_DIR) / "examples";
  fs::copy_file(examples / "quake.v2", "quake.v2");
  fs::create_directory("out");
  // Stale header files of an earlier run: the run removes those of its own directory.
  write_file("chn009v2.hdr", "earlier\n");
  write_file("out/chn009v2.hdr", "earlier\n");

  ScriptedConsole console;
  ConversionRequest request{{"tabulex", "quake.v2", "overwrite"}};
  request.outputDir = "out";
  const ConversionResult result = convert(request, console, nullptr);
  ASSERT_EQ(result.status, 0) << console.output();
  EXPECT_FALSE(result.failedAt);
  EXPECT_TRUE(result.finished);

  EXPECT_EQ(names_in("."), (std::set<std::string>{"chn009v2.hdr", "out", "quake.v2"}));
  const fs::path expected = examples / "expected" / "quake.v2";
  EXPECT_EQ(names_in("out"), names_in(expected));
  for (const std::string& name : names_in(expected)) {
    EXPECT_EQ(read_file("out" / fs::path(name)), read_file(expected / name)) << name;
  }
}

TEST(Conversion, AMissingOutputDirectoryEndsTheRunNamingIt) {
  testing::ScratchDir scratch;
  fs::copy_file(fs::path(TABULEX_SOURCE_DIR) / "examples" / "quake.v2", "quake.v2");

  ScriptedConsole console;
  ConversionRequest request{{"tabulex", "quake.v2"}};
  request.outputDir = "missing";
  const ConversionResult result = convert(request, console, nullptr);
  EXPECT_EQ(result.status, 1);
  EXPECT_FALSE(result.failedAt);  // stopped before reading
  EXPECT_NE(console.output().find("*Cannot write files in the directory missing: 2"),
            std::string::npos)
      << console.output();
  EXPECT_EQ(names_in("."), std::set<std::string>{"quake.v2"});
}

TEST(Conversion, AStopOnADamagedFileSaysWhereItsReadFailed) {
  testing::ScratchDir scratch;
  const std::string quake = read_file(fs::path(TABULEX_SOURCE_DIR) / "examples" / "quake.v2");
  struct Case {
    std::string file;
    std::string text;
    ReadPlace place;
  };
  const Case cases[] = {
      // The program's own file ends in channel 1's acceleration: the line wanted.
      {"cut.v2", quake.substr(0, 3000), {"cut.v2", 50, 1}},
      // Another format's reader gives the line of the header that breaks its layout.
      {"bad.at2",
       testing::with_line(testing::format_fixture("peer.at2"), 4, "NPTS= xx, DT= .01"),
       {"bad.at2", 4, 0}},
  };
  for (const Case& c : cases) {
    write_file(c.file, c.text);
    ScriptedConsole console;
    const ConversionResult result = convert({{"tabulex", c.file}, false}, console, nullptr);
    EXPECT_EQ(result.status, 1) << c.file;
    EXPECT_FALSE(result.finished) << c.file;
    ASSERT_TRUE(result.failedAt) << console.output();
    EXPECT_EQ(*result.failedAt, c.place) << c.file;
  }
}

// What runs after the conversion belongs to the run: counted errors leave it finished with exit
// status 1, a stop there does not.
TEST(Conversion, ItHasFinishedWhenItGotToItsEndWhateverItsStatus) {
  testing::ScratchDir scratch;
  fs::copy_file(fs::path(TABULEX_SOURCE_DIR) / "examples" / "quake.v2", "quake.v2");
  const struct {
    AfterConversion after;
    int status;
    bool finished;
  } cases[] = {
      {[](tabulex::Run&) {}, 0, true},
      {[](tabulex::Run& done) { ++done.nerrmsg.nErr; }, 1, true},
      {[](tabulex::Run&) { throw Stop::failure("*Page not written: q.html; Stop"); }, 1, false},
  };
  for (const auto& c : cases) {
    ScriptedConsole console;
    const ConversionResult result =
        convert({{"tabulex", "quake.v2", "overwrite"}}, console, nullptr, c.after);
    EXPECT_EQ(result.status, c.status) << console.output();
    EXPECT_EQ(result.finished, c.finished) << console.output();
  }
}

}  // namespace
}  // namespace tabulex
