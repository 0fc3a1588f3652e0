// The scheduling of a batch, driven in-process through a scripted system: each "child" runs at
// once in its scratch folder and is reported back when the batch waits.

#include "batch/batch_run.h"

#include <gtest/gtest.h>

#include <deque>

#include "batch/catalogue.h"
#include "test_support/scratch_dir.h"

namespace tabulex {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;
using testing::write_file;

// Drives run_batch without real processes, signals or waiting, so that each schedule is the same
// every time. Starting a child runs its work to the end and queues the result, and waiting hands
// the results back oldest first. The counters tell a test how many children were started and how
// many were unreported at once. A test sets the crash, interrupt and terminal fields before the
// run, then reads the catalogue, the output folders and the collected error text.
class ScriptedSystem : public BatchSystem {
 public:
  long start_child(const std::function<std::string()>& work, std::string&) override {
    std::string report = work();
    ++started;
    maxRunning = std::max(maxRunning, static_cast<int>(++running));
    // The interrupt arrives while the start with this number is under way, so that child still
    // runs and must be recorded.
    if (interruptAfter == started) interruptedNow = true;
    ChildEnd end;
    end.id = started;
    // A crash replaces the exit code and drops the report, but the files the work wrote stay.
    // Starts count from 1, so the default of -1 matches none.
    end.exitCode = crashAt == started ? -1 : 0;
    end.signal = crashAt == started ? 11 : 0;
    end.report = crashAt == started ? std::string() : report;
    ends.push_back(end);
    return started;
  }
  std::optional<ChildEnd> wait_child(int) override {
    if (ends.empty()) return std::nullopt;
    ChildEnd end = ends.front();
    ends.pop_front();
    // A child counts as running until its end is collected, although its work is long done. That
    // makes maxRunning a measure of the job limit.
    --running;
    return end;
  }
  void watch_interrupt() override {}
  bool interrupted() const override { return interruptedNow; }
  bool error_is_terminal() const override { return terminal; }
  void write_error(std::string_view text) override { errorText += text; }
  // Time advances by 0.01 on each call and not otherwise, so the result does not depend on the
  // machine's speed.
  double seconds() const override { return clock += 0.01; }
  int cores() const override { return 2; }
  std::string move(const fs::path& from, const fs::path& to) override {
    fs::rename(from, to);
    return {};
  }
  // Returns a message where move returns an empty string, so a batch that asks for a swap is told
  // it failed.
  std::string swap(const fs::path&, const fs::path&) override { return "not supported here"; }

  long started = 0;
  int running = 0;
  int maxRunning = 0;
  long interruptAfter = -1;
  long crashAt = -1;
  bool interruptedNow = false;
  bool terminal = false;
  std::string errorText;
  mutable double clock = 0;
  std::deque<ChildEnd> ends;
};

// Stands in for the conversion: an output and a log; a path holding "bad" stops.
ConversionResult scripted_single_run(Console& console, const std::vector<std::string>& args,
                                     const fs::path& dir, model::Record*) {
  // The log is written before the check for "bad", so a stopped record leaves one too.
  write_file(dir / "tabulex.log", args.at(1) + "\n");
  if (args.at(1).find("bad") != std::string::npos) {
    console.write_line("Err - Accel dt changd in file");
    return {1, std::nullopt, false};
  }
  write_file(dir / "rec.acc", "values\n");
  return {0, std::nullopt, true};
}

BatchPlan plan_of(const std::vector<std::string>& names) {
  std::vector<BatchInput> inputs;
  for (const std::string& name : names) {
    write_file(name, "Corrected\n");
    // The size of 10 is the length of the text just written, nine letters and a line feed. The
    // record "a" gets the folder "a.d".
    inputs.push_back({name, name + ".d", 10, "t", true});
  }
  return plan_batch(inputs, {}, "", false, "out");
}

RunSettings settings(int jobs) {
  // The folder must exist before the batch runs, as the catalogue and the record folders go into
  // it.
  fs::create_directories("out");
  RunSettings run;
  run.outDir = "out";
  run.catalogue = "out/catalogue.csv";
  run.jobs = jobs;
  return run;
}

TEST(BatchRun, NoMoreThanTheJobsRunAtOnceAndEveryRecordGetsItsRowAndFolder) {
  ScratchDir dir;
  BatchPlan plan = plan_of({"a", "bad", "c", "d", "e"});
  ScriptedSystem system;
  // The empty result shows that a failed record is no failure of the batch itself.
  EXPECT_EQ(run_batch(system, scripted_single_run, settings(2), plan), "");
  EXPECT_EQ(system.started, 5);
  // Exactly 2 is expected, so a batch that ran its records one by one would fail here as well.
  EXPECT_EQ(system.maxRunning, 2);
  const auto rows = read_catalogue("out/catalogue.csv");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows.at("a").status, kConverted);
  EXPECT_EQ(rows.at("a").outputs, "rec.acc");
  EXPECT_EQ(rows.at("bad").status, kFailed);
  EXPECT_EQ(rows.at("bad").message, "Err - Accel dt changd in file");
  EXPECT_TRUE(fs::exists("out/e.d/rec.acc"));
  EXPECT_NE(system.errorText.find("FAILED bad: Err - Accel dt changd in file\n"),
            std::string::npos);
}

TEST(BatchRun, AfterAnInterruptNoRecordStartsAndTheStartedOnesAreRecorded) {
  ScratchDir dir;
  BatchPlan plan = plan_of({"a", "b", "c", "d", "e"});
  ScriptedSystem system;
  // With two jobs, a and b start before the first wait. The interrupt comes with b, so c, d and e
  // never start and only two rows are written.
  system.interruptAfter = 2;
  EXPECT_EQ(run_batch(system, scripted_single_run, settings(2), plan), "");
  EXPECT_EQ(system.started, 2);
  EXPECT_EQ(read_catalogue("out/catalogue.csv").size(), 2u);
  EXPECT_NE(system.errorText.find("*Interrupted: no new record starts; waiting for 2 running"),
            std::string::npos);
  for (const auto& entry : fs::directory_iterator("out")) {
    const std::string name = entry.path().filename().string();
    // Finding the prefix at position 0 means the name begins with it, so no working folder may
    // remain after an interrupt.
    EXPECT_EQ(name.rfind(".tabulex-batch-", 0), std::string::npos) << name;
  }
}

TEST(BatchRun, ACrashedRecordIsFailedAndTheTerminalShowsOneLineRewritten) {
  ScratchDir dir;
  BatchPlan plan = plan_of({"a", "b", "c"});
  ScriptedSystem system;
  // With one job the records start in order, so the second start is b, and c shows that the batch
  // goes on after a crash.
  system.crashAt = 2;
  system.terminal = true;
  EXPECT_EQ(run_batch(system, scripted_single_run, settings(1), plan), "");
  const auto rows = read_catalogue("out/catalogue.csv");
  EXPECT_EQ(rows.at("b").status, kFailed);
  EXPECT_EQ(rows.at("b").message, "*Conversion crashed: signal 11 (Segmentation fault)");
  EXPECT_EQ(rows.at("c").status, kConverted);
  // The failed record's line stands above the progress line, which ends the text.
  const std::string& text = system.errorText;
  const size_t failedLine = text.find("\rFAILED b: *Conversion crashed: signal 11");
  ASSERT_NE(failedLine, std::string::npos) << text;
  // The first line feed after the message must be followed directly by the carriage return of the
  // next progress line, so nothing stands between them.
  EXPECT_EQ(text.find('\n', failedLine) + 1, text.find('\r', failedLine + 1)) << text;
  EXPECT_NE(text.rfind("\r3/3  100.0%"), std::string::npos) << text;
  // The crashed record counts as failed and as done, hence 3/3, and a line feed closes the last
  // progress line.
  EXPECT_TRUE(text.ends_with("0 with errors  1 failed\x1b[K\n")) << text;
}

}  // namespace
}  // namespace tabulex
