// A record of the size this tool is made for: 50 channels of 20,000 values in each of the three
// volume 2 sections. It converts in seconds, and the program's memory does not grow with it.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <fstream>

#include "e2e/e2e_run.h"
#include "e2e/expected_outputs.h"
#include "fixtures/record_builder.h"
#include "fixtures/render.h"

namespace tabulex::testing {
namespace {

#ifdef __SANITIZE_ADDRESS__
// The sanitizers slow the program down and keep freed memory in quarantine.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

fx::RecordOptions options(int channels, int npts) {
  fx::RecordOptions options;
  options.volume = 2;
  options.channels = channels;
  options.npts = {npts};
  return options;
}

// Writes the record channel by channel, so that this process stays small while the program
// runs: a child starts out holding the pages of its parent.
void write_streamed(const std::string& name, const fx::RecordOptions& options) {
  std::ofstream out(name, std::ios::binary);
  fx::StreamSink sink(out, fx::RenderOptions{});
  for (int i = 0; i < options.channels; ++i) {
    fx::emit_channel(fx::build_channel(options, i), i + 1, sink);
  }
  out.close();
  ASSERT_TRUE(out) << name;
}

// The largest resident set of any program this test has run, in kilobytes.
long largest_child_kb() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss;
}

TEST(LargeRecord, FiftyChannelsOf20000ValuesConvertInSecondsInFixedMemory) {
  E2eRun run;
  write_streamed("big.v2", options(50, 20000));
  write_streamed("small.v2", options(1, 100));
  run.run({"small.v2"});
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  const long smallKb = largest_child_kb();

  const auto start = std::chrono::steady_clock::now();
  run.run({"big.v2", "overwrite"}, "", 120);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_LT(took.count(), kSanitized ? 90.0 : 20.0);
  // The input alone is about 30 MB; a program that held the values would take more than that.
  if (!kSanitized) {
    EXPECT_LT(largest_child_kb() - smallKb, 16 * 1024);
  }

  const fx::Record big = fx::build_record(options(50, 20000));
  for (std::string_view avd : {"A", "V", "D"}) {
    const std::string name = "big" + std::string(column_kind(avd).extension);
    EXPECT_TRUE(run.file(name) == expected_columns(staging(big, avd), avd)) << name << " differs";
  }
  EXPECT_NE(run.result.output.find(
                "File big.dis written with 50 columns of displ data, and time in Col 1.\n"),
            std::string::npos);
}

}  // namespace
}  // namespace tabulex::testing
