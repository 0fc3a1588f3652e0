// Errors in plain words: the system's words after its error number, and one line for a
// directory that cannot take the run's files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e/e2e_run.h"

namespace tabulex::testing {
namespace {

namespace fs = std::filesystem;

TEST(PlainErrors, SystemErrorNumberIsFollowedByItsWords) {
  E2eRun run;
  fs::create_directory("quake.v2");
  run.run({"quake.v2"});
  EXPECT_EQ(run.result.status, 1);
  const std::string expected =
      "*Opnfil: File open unsuccesful, file:quake.v2\n"
      "  with run-time error:    21 (Is a directory)\n";
  EXPECT_NE(run.result.output.find(expected), std::string::npos) << run.result.output;
  EXPECT_NE(run.file("tabulex.log").find(expected), std::string::npos);
}

TEST(PlainErrors, UnwritableDirectoryEndsWithOneLine) {
  // The run must not be able to write, so as root it runs as nobody.
  const bool root = geteuid() == 0;
  if (root && std::system("command -v setpriv >/dev/null") != 0) GTEST_SKIP() << "no setpriv";
  ScratchDir scratch;
  fs::create_directory("ro");
  fs::copy_file(fs::path(TABULEX_SOURCE_DIR) / "examples" / "quake.v2", "ro/quake.v2");
  fs::permissions(scratch.path(), fs::perms::all);  // nobody may reach ro
  fs::permissions("ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  const std::string as = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const std::string command = "cd ro && " + as + TABULEX_EXE + " quake.v2 >../out 2>&1";
  const int status = std::system(command.c_str());
  fs::permissions("ro", fs::perms::owner_all);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(read_file("out"), "*Cannot write files in the directory " +
                                  (scratch.path() / "ro").string() +
                                  ": 13 (Permission denied); Stop\n");
  EXPECT_EQ(std::distance(fs::directory_iterator("ro"), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace tabulex::testing
