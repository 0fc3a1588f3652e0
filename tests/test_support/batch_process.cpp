/*
 * Runs the program as a child process for batch tests and gathers the files that runs leave
 * behind. The child's error output goes to a temporary file, which the test can read while the
 * child is still working. A test starts the process, may wait for some text and interrupt it, and
 * then waits for its exit code. An interrupt belongs before that wait, which gives up the process
 * number. The helpers beside it make input records and turn directories and catalogues into maps
 * that can be compared.
 */
#include "test_support/batch_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "fixtures/cli.h"
#include "test_support/csv_reader.h"

namespace tabulex::testing {
namespace {

bool is_temporary(const std::string& name) {
  // The whole name must match, so "V_chn.001" counts as temporary but "V_chn.0012" doesn't. The
  // pattern is static, so it is built once.
  static const std::regex pattern("(V0|A1|A|V|D)_chn\\.[0-9]{3}");
  return std::regex_match(name, pattern);
}

}  // namespace

void make_record(const fs::path& path, const std::vector<std::string>& fixtureArgs) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::vector<std::string> args = fixtureArgs;
  args.insert(args.end(), {"-o", path.string()});
  std::ostringstream out;
  std::ostringstream err;
  if (fixtures::make_fixture_main(args, out, err) != 0) {
    throw std::runtime_error("make_fixture: " + err.str());
  }
}

// The first row names the columns, and the rest are keyed by their "input" value, so the last of
// two equal inputs wins. A row of the wrong length is reported as a test failure, and the columns
// it shares with the header are still read.
std::map<std::string, CsvRow> read_catalogue_rows(const fs::path& path) {
  const CsvTable rows = parse_csv(read_file(path));
  std::map<std::string, CsvRow> byInput;
  for (size_t r = 1; r < rows.size(); ++r) {
    CsvRow row;
    EXPECT_EQ(rows[r].size(), rows[0].size()) << "row " << r << " of " << path;
    for (size_t c = 0; c < rows[r].size() && c < rows[0].size(); ++c) row[rows[0][c]] = rows[r][c];
    byInput[row["input"]] = row;
  }
  return byInput;
}

// Directories show up only through the files in them, so an empty one leaves no trace in the map.
std::map<std::string, std::string> tree_of(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && !is_temporary(name)) {
      files[fs::relative(entry.path(), dir).string()] = read_file(entry.path());
    }
  }
  return files;
}

std::map<std::string, std::string> single_run_files(const std::string& input,
                                                    const std::vector<std::string>& words) {
  // Made absolute before the scratch directory exists, because that becomes the current directory
  // and a relative name would no longer lead to the input.
  const std::string path = fs::absolute(input).lexically_normal().string();
  ScratchDir empty;
  std::vector<std::string> args = {path, "overwrite"};
  args.insert(args.end(), words.begin(), words.end());
  run_tabulex(args);
  return tree_of(empty.path());
}

bool single_run_opens_any_path() {
  // The trial run happens on the first call only, and later calls return the stored answer.
  static const bool opens = [] {
    ScratchDir dir;
    make_record("inputs/Probe_Of_A_Long_Name.V2", {"v2", "--npts", "10"});
    const std::string path = fs::absolute("inputs/Probe_Of_A_Long_Name.V2").string();
    fs::create_directory("run");
    fs::current_path("run");
    return run_tabulex({path, "overwrite"}).status == 0;
  }();
  return opens;
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no fixed order, so sorting makes the lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

BatchProcess::BatchProcess(const std::vector<std::string>& args) {
  char name[] = "/tmp/tabulex-batch-err-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) throw std::runtime_error("no temporary file");
  errorPath_ = name;
  std::vector<std::string> argvText = {TABULEX_EXE};
  argvText.insert(argvText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers are taken once the list of strings is complete, as adding more could move them.
  // execv needs the null pointer at the end.
  for (auto& arg : argvText) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    // Puts the child in a process group of its own, so a signal can reach it and its children
    // without hitting the test. The parent makes the same call below, as either of the two may run
    // first.
    setpgid(0, 0);
    const int nothing = open("/dev/null", O_RDWR);
    dup2(nothing, 0);
    dup2(nothing, 1);
    dup2(fd, 2);
    execv(argv[0], argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and buffers copied from the test
    // process.
    _exit(127);
  }
  setpgid(pid_, pid_);
  close(fd);
}

BatchProcess::~BatchProcess() {
  // Skipped once wait() has set the number to -1, since the system may reuse it. Otherwise the
  // whole group is killed and the child collected, so no zombie remains.
  if (pid_ > 0) {
    kill(-pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  unlink(errorPath_.c_str());
}

// Reads the whole error file again every 5 ms until the text turns up. The steady clock keeps the
// limit right if the system time changes.
bool BatchProcess::wait_for_error_text(const std::string& text, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (error_text().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// A negative number sends the signal to the whole process group.
void BatchProcess::interrupt() { kill(-pid_, SIGINT); }

int BatchProcess::wait() {
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  // Gives -1 if a signal ended the child, as there is no exit code then.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string BatchProcess::error_text() const { return read_file(errorPath_); }

}  // namespace tabulex::testing
