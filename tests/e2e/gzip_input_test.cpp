// Records compressed with gzip read as the plain record, for every volume; a damaged or
// truncated stream ends the run with one message naming the file.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/e2e_run.h"

namespace tabulex::testing {
namespace {

namespace fs = std::filesystem;

fs::path example(const std::string& name) {
  return fs::path(TABULEX_SOURCE_DIR) / "examples" / name;
}

// Compresses `from` with the gzip program into `to`, in `members` members as gzip writes them
// when files are joined.
void gzip_file(const fs::path& from, const std::string& to, int members = 1) {
  const std::string text = read_file(from);
  std::string compressed;
  const size_t piece = text.size() / members + 1;
  for (int m = 0; m < members; ++m) {
    write_file("piece", text.substr(m * piece, piece));
    ASSERT_EQ(std::system("gzip -c piece > piece.gz"), 0);
    compressed += read_file("piece.gz");
  }
  fs::remove("piece");
  fs::remove("piece.gz");
  write_file(to, compressed);
}

TEST(GzipInput, EveryExampleConvertsAsThePlainFile) {
  const fs::path expected = fs::path(TABULEX_SOURCE_DIR) / "examples" / "expected";
  for (const std::string name : {"quake.v0", "quake.v1", "quake.v2", "quake.v3", "film.v1"}) {
    for (int members : {1, 3}) {
      SCOPED_TRACE(name + " in " + std::to_string(members) + " members");
      E2eRun run;
      gzip_file(example(name), name + ".gz", members);
      run.run({name + ".gz", "overwrite"});
      EXPECT_EQ(run.result.status, 0) << run.result.output;
      for (const auto& entry : fs::directory_iterator(expected / name)) {
        const std::string file = entry.path().filename().string();
        if (file == "tabulex.log") continue;
        EXPECT_EQ(run.file(file), read_file(entry.path())) << file;
      }
    }
  }
}

TEST(GzipInput, DamagedOrTruncatedStreamEndsTheRunNamingTheFile) {
  struct Case {
    std::string what;
    std::string reason;
  };
  for (const Case& c : {Case{"truncated", "unexpected end of file"}, Case{"damaged", "invalid"}}) {
    SCOPED_TRACE(c.what);
    E2eRun run;
    gzip_file(example("quake.v2"), "whole.gz");
    std::string data = read_file("whole.gz");
    if (c.what == "truncated") {
      data.resize(data.size() / 2);
    } else {
      data.replace(data.size() / 3, 8, "XXXXXXXX");
    }
    write_file("quake.v2.gz", data);
    run.run({"quake.v2.gz"});
    EXPECT_EQ(run.result.status, 1);
    const std::string head = "*Damaged or truncated gzip data in file quake.v2.gz (";
    const std::string log = run.file("tabulex.log");
    const size_t at = log.find(head);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_NE(log.find(c.reason, at), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with("); Stop\n")) << log;
    EXPECT_EQ(log.find(head, at + 1), std::string::npos);  // said once
    EXPECT_NE(run.result.output.find(head), std::string::npos);
    EXPECT_EQ(read_file("quake.v2.gz"), data);  // the input is left as it was
  }
}

}  // namespace
}  // namespace tabulex::testing
