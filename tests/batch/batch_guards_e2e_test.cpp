// The batch on the built program where a tree, a second batch or an earlier run could fool it:
// symbolic links, two batches in one folder, shard tables left behind, broken downloads, and
// what the terminal and the log say of records that did not convert.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <zlib.h>

#include <set>

#include "test_support/batch_process.h"
#include "test_support/csv_reader.h"
#include "test_support/run_binary.h"
#include "test_support/scratch_dir.h"

namespace tabulex::testing {
namespace {

// Runs the built program on small trees of generated records and compares its exit status, its
// printed text and its catalogue with what a batch must leave. Each test first skips itself when
// the single run cannot open an input by its whole path, then makes a scratch folder, fills it and
// starts the program. The helpers provide the odd inputs, a terminal to write to and a check that
// a lock has been released. Catalogue rows are looked up by input path, and that is how a test
// ties a printed line to the record it names.
constexpr const char* kNeedsAnyPath = "the single run does not open an input by its whole path";

// Only the keys are kept, so one comparison of sets catches a missing input as well as an
// unexpected one.
std::set<std::string> inputs_of(const std::map<std::string, CsvRow>& rows) {
  std::set<std::string> inputs;
  for (const auto& [input, row] : rows) inputs.insert(input);
  return inputs;
}

void write_gzip(const fs::path& path, const std::string& data) {
  gzFile gz = gzopen(path.c_str(), "wb");
  ASSERT_NE(gz, nullptr) << path;
  // gzwrite returns 0 for no bytes, which the check would take for an error. With the write
  // skipped, gzclose still produces a valid stream that unpacks to nothing.
  if (!data.empty()) {
    EXPECT_GT(gzwrite(gz, data.data(), static_cast<unsigned>(data.size())), 0);
  }
  // Closing flushes what zlib still buffers, so a failed write may show only here.
  EXPECT_EQ(gzclose(gz), Z_OK);
}

// The built program with its standard error on a terminal: what the terminal got, and the status.
std::pair<std::string, int> run_on_terminal(const std::vector<std::string>& args) {
  std::vector<std::string> argvText = {TABULEX_EXE};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of argvText, so that vector must be complete before this
  // loop and unchanged until execv. The loop takes references because a copy would be gone after
  // each turn.
  for (auto& arg : argvText) argv.push_back(arg.data());
  argv.push_back(nullptr);
  struct termios raw {};
  cfmakeraw(&raw);  // the text as written, without CR added before each LF
  int terminal = -1;
  // The child gets the terminal as its standard input, output and error, so the text read below
  // mixes both output streams in the order written.
  const pid_t pid = forkpty(&terminal, nullptr, &raw, nullptr);
  if (pid == 0) {
    execv(argv[0], argv.data());
    // Reached only if execv fails. _exit ends the child at once, so it neither goes on running the
    // tests nor flushes buffers copied from the parent.
    _exit(127);
  }
  std::string text;
  char buffer[4096];
  // Reading comes before waitpid because a child with more text than the terminal buffers would
  // block, and both would wait forever. On Linux the read fails with an error once the child's
  // side is closed, so a negative count is the usual end here.
  for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  close(terminal);
  int status = 0;
  waitpid(pid, &status, 0);
  // A program ended by a signal has no exit status and gives -1, which no real exit status equals.
  return {text, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// Records of each ending (converted, with errors, stopped) and files named as records that hold
// none, beside a file that is no record.
void make_broken_downloads() {
  // Seven files are named as records: one converts, one ends with errors and five fail. The tests
  // below check these totals, so a file added here changes their counts.
  make_record("in/good.v2", {"v2", "--npts", "60"});
  make_record("in/badhdr.v2",
              {"v2", "--channels", "2", "--npts", "60", "--replace-line", "ch2.reals=   abc"});
  make_record("in/trunc.v2", {"v2", "--npts", "60", "--truncate-in", "ch1.A.data"});
  write_file("in/quake.v2", "");
  // The length is given because the text holds a zero byte, where a string built from the bare
  // literal would end. It counts 3 bytes, 14 characters, 2 bytes and the literal's own closing
  // zero, 20 in all.
  write_file("in/noise.v2", std::string("\x93\x07\xfe random bytes \x00\x01", 20));
  write_file("in/notes.V1", "Station list\nCorrected later\n");
  // Unlike quake.v2 this file has bytes on disk and is empty only once unpacked, so it gets a
  // message of its own.
  write_gzip("in/nothing.v2.gz", "");
  write_file("in/notes.txt", "Station list\n");
}

TEST(BatchGuardsE2e, LinksToFoldersAreNotFollowedAndAFileReachedTwiceIsConvertedOnce) {
  if (!single_run_opens_any_path()) GTEST_SKIP() << kNeedsAnyPath;
  ScratchDir dir;
  make_record("event/STA01/a.v2", {"v2", "--npts", "80"});
  make_record("event/STA02/b.v2", {"v2", "--npts", "90", "--seed", "3"});
  // The target is resolved from the link's own folder, so loop leads to event, which holds STA01
  // again. Following it would never end, and would also reach STA02.
  fs::create_symlink("..", "event/STA01/loop");
  fs::create_symlink("a.v2", "event/STA01/again.v2");
  // This file lies outside the folder the user names and is reached by no other path, so it must
  // be converted under the link's name.
  fs::create_symlink("../STA02/b.v2", "event/STA01/far.v2");
  fs::create_symlink("event/STA01", "sta1");  // named by the user: followed

  // a.v2 is reached three times: in the folder sta1, through again.v2 and by its own argument. One
  // row must remain, under the name sta1/a.v2.
  const BinaryResult result = run_tabulex({"-o", "out", "sta1", "sta1/a.v2"});
  EXPECT_EQ(result.status, 0) << result.output;
  const auto rows = read_catalogue_rows("out/catalogue.csv");
  EXPECT_EQ(inputs_of(rows), (std::set<std::string>{"sta1/a.v2", "sta1/far.v2"}));
  EXPECT_EQ(rows.at("sta1/a.v2").at("folder"), "a.v2");
  EXPECT_EQ(rows.at("sta1/far.v2").at("status"), "converted");
  // The batch must leave the same files as a single run on the same path. b.v2 has other points
  // and another seed than a.v2.
  EXPECT_EQ(tree_of("out/far.v2"), single_run_files("sta1/far.v2"));
  EXPECT_FALSE(fs::exists("out/loop"));
  EXPECT_FALSE(fs::exists("out/again.v2"));
}

// A batch refused for another's lock writes its one line and nothing else, at once.
void expect_refused(const std::vector<std::string>& args, const std::string& message) {
  const BinaryResult result = run_tabulex(args);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, message + "; start this one when it has ended\n");
}

// True once the lock file can be locked alone, within `seconds`; the lock is not kept.
bool lock_released(const fs::path& path, int seconds = 10) {
  // Without O_CREAT a missing lock file gives false instead of being made here and then found
  // free.
  const int fd = open(path.c_str(), O_RDWR);
  if (fd < 0) return false;
  bool released = false;
  // Each try waits 10 ms, so 10 seconds allow 1000 tries.
  for (int i = 0; i < seconds * 100 && !released; ++i) {
    // An exclusive lock is refused while another open of the file holds even a shared one. LOCK_NB
    // makes the refusal immediate, so the loop keeps its time limit.
    released = flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (!released) usleep(10000);
  }
  // Closing the only descriptor of this open also drops the lock just taken, which leaves the file
  // free for the next batch.
  close(fd);
  return released;
}

TEST(BatchGuardsE2e, OneBatchAtATimePerFolderWhileShardsGoSideBySide) {
  if (!single_run_opens_any_path()) GTEST_SKIP() << kNeedsAnyPath;
  ScratchDir dir;
  // The names run from r100 to r131, all of one width, so r100 comes first in sorted order. Many
  // records of 4000 points, converted one at a time, keep a batch busy while others are refused.
  for (int i = 0; i < 32; ++i) {
    make_record("in/r" + std::to_string(100 + i) + ".v2", {"v2", "--npts", "4000"});
  }
  const std::string busy = "*Another batch is writing into the folder out";
  {
    BatchProcess first({"-o", "out", "-j", "1", "in"});
    // The first finished record shows that the batch is past its start, with 31 records still to
    // go.
    ASSERT_TRUE(first.wait_for_error_text("ok in/r100"));
    expect_refused({"-o", "out", "in"}, busy);
    expect_refused({"-o", "out", "--shard", "1/2", "in"}, busy);
    // The summary line holds " records: ". Its absence after both refusals shows that the first
    // batch was still at work when they were made.
    ASSERT_EQ(first.error_text().find(" records: "), std::string::npos) << "ended too soon";
  }  // killed, with the processes of its records

  // The kernel drops the killed batch's lock once the last of its processes has ended.
  ASSERT_TRUE(lock_released("out/.tabulex-lock"));
  // The killed batch had already converted r100, and the wait below needs an "ok" line for it
  // again.
  BatchProcess one({"-o", "out", "-j", "1", "--force", "--shard", "1/2", "in"});
  BatchProcess two({"-o", "out", "-j", "1", "--force", "--shard", "2/2", "in"});
  ASSERT_TRUE(one.wait_for_error_text("ok in/r100"));
  // The same shard is refused by name, while a whole batch gets the general message because
  // running shards exclude it.
  expect_refused({"-o", "out", "--shard", "1/2", "in"}, busy + " as shard 1/2");
  expect_refused({"-o", "out", "in"}, busy);
  ASSERT_EQ(one.error_text().find(" records: "), std::string::npos) << "ended too soon";
  EXPECT_EQ(one.wait(), 0) << one.error_text();
  EXPECT_EQ(two.wait(), 0) << two.error_text();
  // The 32 records split evenly, and each shard writes its 16 rows to a table of its own.
  EXPECT_EQ(read_catalogue_rows("out/catalogue-1-of-2.csv").size(), 16u);
  EXPECT_EQ(read_catalogue_rows("out/catalogue-2-of-2.csv").size(), 16u);
}

TEST(BatchGuardsE2e, AFileNamedAsARecordThatHoldsNoneHasFailed) {
  if (!single_run_opens_any_path()) GTEST_SKIP() << kNeedsAnyPath;
  ScratchDir dir;
  make_broken_downloads();
  const std::string named = ", named as one: ";
  const std::map<std::string, std::string> broken = {
      {"in/quake.v2", "the file is empty"},
      {"in/noise.v2", "its first line begins with no volume word"},
      {"in/notes.V1", "its first line begins with no volume word"},
      {"in/nothing.v2.gz", "its gzip stream holds nothing"},
  };
  for (int run = 0; run < 2; ++run) {  // and again: still failed, not taken for settled
    SCOPED_TRACE(run);
    const BinaryResult result = run_tabulex({"-o", "out", "in"});
    EXPECT_EQ(result.status, 1) << result.output;
    const auto rows = read_catalogue_rows("out/catalogue.csv");
    for (const auto& [input, why] : broken) {
      const std::string message = "*No record in " + input + named + why;
      EXPECT_EQ(rows.at(input).at("status"), "failed") << input;
      EXPECT_EQ(rows.at(input).at("message"), message);
      // A file without a record gets no output folder, so its row names none.
      EXPECT_EQ(rows.at(input).at("folder"), "");
      EXPECT_NE(result.output.find("FAILED " + input + ": " + message + "\n"), std::string::npos)
          << result.output;
    }
    EXPECT_EQ(rows.at("in/notes.txt").at("status"), "not a record");
    // The first run counts 1 + 1 + 5 = 7. In the second the converted record moves to unchanged,
    // giving 0 + 1 + 5 + 1 = 7. The file that is no record stays outside the seven.
    EXPECT_NE(result.output.find(run == 0 ? "7 records: 1 converted, 1 with errors, 5 failed, "
                                            "0 unchanged; 1 not records"
                                          : "7 records: 0 converted, 1 with errors, 5 failed, "
                                            "1 unchanged; 1 not records"),
              std::string::npos)
        << result.output;
  }
}

TEST(BatchGuardsE2e, TheTerminalNamesWhatFailedAboveAProgressLineThatCountsAsTheSummary) {
  if (!single_run_opens_any_path()) GTEST_SKIP() << kNeedsAnyPath;
  ScratchDir dir;
  make_broken_downloads();
  const auto [text, status] = run_on_terminal({"-o", "out", "in"});
  EXPECT_EQ(status, 1) << text;
  const auto rows = read_catalogue_rows("out/catalogue.csv");
  // Each line that names a record starts a line of the terminal, and none says "ok".
  std::vector<std::string> named;
  for (const auto& [input, row] : rows) {
    const std::string& rowStatus = row.at("status");
    if (rowStatus != "errors" && rowStatus != "failed") continue;
    // The escape sequence clears the rest of the terminal line, so no tail of a longer progress
    // line stays behind the message.
    const std::string line = (rowStatus == "errors" ? "ERRORS " : "FAILED ") + input + ": " +
                             row.at("message") + "\x1b[K\n";
    const size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos) << line << text;
    EXPECT_TRUE(at == 0 || text[at - 1] == '\r' || text[at - 1] == '\n') << text;
    named.push_back(input);
  }
  // One record with errors and five failed ones. The count also keeps the loop from passing
  // without having checked a row.
  EXPECT_EQ(named.size(), 6u);
  EXPECT_EQ(text.find("ok "), std::string::npos) << text;
  // The last progress line is the starting point of the two searches below, so the final counts
  // and the summary must come after it.
  const size_t last = text.rfind("\r7/7  100.0%");
  ASSERT_NE(last, std::string::npos) << text;
  EXPECT_NE(text.find("1 with errors  5 failed\x1b[K\n", last), std::string::npos) << text;
  EXPECT_NE(text.find("7 records: 1 converted, 1 with errors, 5 failed, 0 unchanged; "
                      "1 not records (catalogue: out/catalogue.csv)\n",
                      last),
            std::string::npos)
      << text;
}

TEST(BatchGuardsE2e, ABatchWithoutShardsRemovesTheShardsTablesOnceItsOwnAreWritten) {
  if (!single_run_opens_any_path()) GTEST_SKIP() << kNeedsAnyPath;
  ScratchDir dir;
  make_record("in/a.v2", {"v2", "--npts", "60"});
  make_record("in/b.v2", {"v2", "--npts", "60", "--seed", "4"});
  for (const char* shard : {"1/2", "2/2"}) {
    ASSERT_EQ(run_tabulex({"-o", "out", "--shard", shard, "plot", "in"}).status, 0);
  }
  const std::vector<std::string> shardTables = {"catalogue-1-of-2.csv", "catalogue-2-of-2.csv",
                                                "index-1-of-2.html", "index-2-of-2.html"};
  // Without this check the test for their removal would pass even if the shards had never written
  // them.
  for (const std::string& name : shardTables) ASSERT_TRUE(fs::exists("out/" + name)) << name;

  const BinaryResult whole = run_tabulex({"-o", "out", "plot", "in"});
  EXPECT_EQ(whole.status, 0) << whole.output;
  for (const std::string& name : shardTables) EXPECT_FALSE(fs::exists("out/" + name)) << name;
  EXPECT_EQ(read_catalogue_rows("out/catalogue.csv").size(), 2u);
  EXPECT_TRUE(fs::exists("out/index.html"));
}

// The catalogue as a batch of an earlier version wrote it: only `columns`, in their order.
void write_older_catalogue(const fs::path& path, const std::vector<std::string>& columns,
                           const std::vector<CsvRow>& rows) {
  std::string text;
  // Fields are joined without quoting, so a value with a comma, a quote or a line break would be
  // read back wrongly.
  auto add = [&text](const std::vector<std::string>& fields) {
    for (size_t i = 0; i < fields.size(); ++i) text += (i ? "," : "") + fields[i];
    text += "\r\n";
  };
  add(columns);
  for (const CsvRow& row : rows) {
    std::vector<std::string> fields;
    for (const std::string& column : columns) fields.push_back(row.at(column));
    add(fields);
  }
  write_file(path, text);
}

TEST(BatchGuardsE2e, AResumedBatchReadsAnOlderCatalogueAndRewritesItInTheCurrentLayout) {
  if (!single_run_opens_any_path()) GTEST_SKIP() << kNeedsAnyPath;
  ScratchDir dir;
  for (const char* name : {"a.v2", "b.v2", "c.v2"}) {
    make_record(std::string("in/") + name, {"v2", "--npts", "60"});
  }
  ASSERT_EQ(run_tabulex({"-o", "out", "in"}).status, 0);
  const std::string current = read_file("out/catalogue.csv");
  const std::vector<std::string> header = parse_csv(current).front();
  // This copy is changed below into the row expected after the second run, so it must be taken
  // before the catalogue is overwritten.
  auto rows = read_catalogue_rows("out/catalogue.csv");
  // Written before `dt`, `seconds`, `station_channels`, `format` and the columns after it were
  // added, and interrupted
  // before c.
  write_older_catalogue("out/catalogue.csv",
                        {"status", "input", "folder", "volume", "channels", "points", "outputs",
                         "message", "size", "mtime", "words"},
                        {rows.at("in/a.v2"), rows.at("in/b.v2")});

  // a and b have rows in the older catalogue and count as unchanged. c has none, so it is
  // converted again although the first run left its output in place.
  const BinaryResult resumed = run_tabulex({"-o", "out", "in"});
  EXPECT_EQ(resumed.status, 0) << resumed.output;
  EXPECT_NE(resumed.output.find("3 records: 1 converted, 0 with errors, 0 failed, 2 unchanged"),
            std::string::npos)
      << resumed.output;
  EXPECT_EQ(parse_csv(read_file("out/catalogue.csv")).front(), header);
  auto now = read_catalogue_rows("out/catalogue.csv");
  // What the older catalogue lacks stays empty in the rows it settles; the rest is kept.
  for (const char* added : {"dt", "seconds", "station_channels", "format", "station", "pga_max",
                            "pga_channel", "rotd_channels"}) {
    EXPECT_EQ(now.at("in/a.v2").at(added), "") << added;
    // Blanking the same columns in the expected row lets the comparison below cover the whole row,
    // with the status as the only other difference.
    rows.at("in/a.v2").at(added) = "";
  }
  rows.at("in/a.v2").at("status") = "unchanged";
  EXPECT_EQ(now.at("in/a.v2"), rows.at("in/a.v2"));
  EXPECT_EQ(now.at("in/c.v2").at("status"), "converted");
  EXPECT_EQ(now.at("in/c.v2").at("station_channels"), rows.at("in/c.v2").at("station_channels"));
}

}  // namespace
}  // namespace tabulex::testing
