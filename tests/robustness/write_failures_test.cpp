// An output that cannot be written ends the run with a message that names the file and exit
// status 1, never with a success: for every kind of output, whether the disk refuses the data (an
// existing name that is a symbolic link to /dev/full) or our file layer reports a failed write.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <ostream>
#include <string>

#include "driver/tabulex_main.h"
#include "fixtures/render.h"
#include "robustness/robustness_fixtures.h"
#include "support/console.h"
#include "support/run.h"
#include "test_support/failing_writes.h"
#include "test_support/run_binary.h"
#include "test_support/scratch_dir.h"
#include "test_support/scripted_console.h"

namespace tabulex::testing {
namespace {

constexpr const char* kInputName = "abc.dat";

struct WriteFailure {
  std::string kind;  // the input: "v0", "v1", "v1film", "v2", "v3"
  std::string file;  // the output that cannot be written
};

// The closing lines of a run that went through.
bool reports_success(const std::string& output) {
  return output.find("Headers for each channel are in file") != std::string::npos ||
         output.find("(Header files for each channel are in files") != std::string::npos;
}

void PrintTo(const WriteFailure& failure, std::ostream* out) {
  *out << failure.kind << ", " << failure.file;
}

std::string case_name(const ::testing::TestParamInfo<WriteFailure>& info) {
  std::string name = info.param.kind + "_" + info.param.file;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

void expect_failure_naming(const WriteFailure& failure, int status, const std::string& output) {
  SCOPED_TRACE(failure.kind + ", " + failure.file);
  EXPECT_EQ(status, 1) << output;
  EXPECT_NE(output.find(failure.file), std::string::npos) << output;
  EXPECT_FALSE(reports_success(output)) << output;
}

class InjectedWriteFault : public ::testing::TestWithParam<WriteFailure> {};

TEST_P(InjectedWriteFault, EndsTheRunNamingTheFile) {
  const WriteFailure& failure = GetParam();
  ScratchDir dir;
  write_file(kInputName, record_fixture(failure.kind).text);
  ScriptedConsole console;
  int status = 0;
  {
    tabulex::Run run(console);
    FailingWrites files(failure.file);
    run.files = &files;
    status = tabulex_main(run, {"tabulex", kInputName, "overwrite"});
  }
  expect_failure_naming(failure, status, console.output());
}

INSTANTIATE_TEST_SUITE_P(
    EveryOutputKind, InjectedWriteFault,
    ::testing::Values(WriteFailure{"v1", "tabulex.log"}, WriteFailure{"v3", "tabulex.log"},
                      WriteFailure{"v0", "Chn001v0.Hdr"}, WriteFailure{"v2", "Chn002v2.Hdr"},
                      WriteFailure{"v3", "Chn002v3.Hdr"}, WriteFailure{"v0", "abc.vc0"},
                      WriteFailure{"v1", "abc.ac1"}, WriteFailure{"v2", "abc.vel"},
                      WriteFailure{"v1film", "abc.002"}, WriteFailure{"v3", "abc.Sa"},
                      WriteFailure{"v3", "abc.PSV"}),
    case_name);

// The real program with an existing output name that leads to /dev/full, which takes every open
// and refuses every write. (Header files cannot be set up so: the start-up removes them first.)
class FullDevice : public ::testing::TestWithParam<WriteFailure> {};

TEST_P(FullDevice, EndsTheRunNamingTheFile) {
  const WriteFailure& failure = GetParam();
  ScratchDir dir;
  write_file(kInputName, record_fixture(failure.kind).text);
  std::filesystem::create_symlink("/dev/full", failure.file);
  const BinaryResult result = run_tabulex({kInputName, "overwrite"});
  expect_failure_naming(failure, result.status, result.output);
}

INSTANTIATE_TEST_SUITE_P(EveryOutputKind, FullDevice,
                         ::testing::Values(WriteFailure{"v2", "tabulex.log"},
                                           WriteFailure{"v1", "abc.ac1"},
                                           WriteFailure{"v2", "abc.dis"},
                                           WriteFailure{"v1film", "abc.001"},
                                           WriteFailure{"v3", "abc.Sv"}),
                         case_name);

// A log on a full disk took every line into its buffer and failed only when the run closed its
// files: the run had converted the whole file and reported its outputs written, and then the
// failure. Now the first line that cannot be stored stops the run, before any output, once.
TEST(WriteFailures, LogOnAFullDiskWasNoticedOnlyAfterTheRunHadReportedItsOutputs) {
  ScratchDir dir;
  write_file(kInputName, record_fixture("v1").text);
  std::filesystem::create_symlink("/dev/full", "tabulex.log");
  const BinaryResult result = run_tabulex({kInputName, "overwrite"});
  EXPECT_EQ(result.status, 1);
  const std::string stop = "*Error writing log file tabulex.log; Stop\n";
  EXPECT_TRUE(result.output.ends_with(stop)) << result.output;
  EXPECT_EQ(result.output.find("tabulex.log"), result.output.find(stop) + stop.find("tabulex"))
      << "reported once: " << result.output;
  EXPECT_EQ(result.output.find("File "), std::string::npos) << result.output;
  std::error_code ec;
  EXPECT_FALSE(std::filesystem::exists("Chn001v1.Hdr", ec));
}

}  // namespace
}  // namespace tabulex::testing
