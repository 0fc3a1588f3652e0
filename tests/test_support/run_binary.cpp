/*
 * Runs the built program as a child process and collects its exit status, output and peak memory.
 * Standard input and both output streams go through temporary files rather than pipes, so the
 * child cannot block on a full pipe while the parent only polls. Once the child has ended or been
 * killed, the output file is read back and both files are unlinked.
 */
#include "test_support/run_binary.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "test_support/scratch_dir.h"

namespace tabulex::testing {

BinaryResult run_tabulex(const std::vector<std::string>& args, const std::string& input,
                         int seconds) {
  char outName[] = "/tmp/tabulex-out-XXXXXX";
  int outFd = mkstemp(outName);
  char inName[] = "/tmp/tabulex-in-XXXXXX";
  int inFd = mkstemp(inName);
  if (outFd < 0 || inFd < 0) throw std::runtime_error("no temporary files");
  if (write(inFd, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
    throw std::runtime_error("cannot stage standard input");
  }
  // The child shares this file offset; without the rewind it would find only end of input.
  lseek(inFd, 0, SEEK_SET);

  std::vector<std::string> argv_text = {TABULEX_EXE};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t pid = fork();
  if (pid == 0) {
    dup2(inFd, 0);
    dup2(outFd, 1);
    // One open file for both streams means one offset, so their writes follow each other instead
    // of overwriting.
    dup2(outFd, 2);
    execv(argv[0], argv.data());
    // _exit leaves the stdio buffers copied from the parent unflushed and its exit handlers unrun.
    _exit(127);
  }
  BinaryResult result;
  int wstatus = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  struct rusage usage {};
  while (wait4(pid, &wstatus, WNOHANG, &usage) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      wait4(pid, &wstatus, 0, &usage);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A child ended by a signal, the SIGKILL above included, leaves status at -1.
  if (WIFEXITED(wstatus)) result.status = WEXITSTATUS(wstatus);
  result.peak_rss_kb = usage.ru_maxrss;
  close(inFd);
  close(outFd);
  result.output = read_file(outName);
  unlink(inName);
  unlink(outName);
  return result;
}

}  // namespace tabulex::testing
