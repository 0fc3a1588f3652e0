/*
 * Carries out the batch's process, signal, terminal and file moves with POSIX and Linux calls. A
 * child sends its work's text through a pipe, the parent gathers it piece by piece in wait_child,
 * and the end of the pipe leads to waitpid and a ChildEnd. The interrupt flag and the saved signal
 * action are shared by the whole process, so one object at a time should watch the key.
 */
#include "batch/batch_system.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace tabulex {
namespace {

// A signal handler may set an object of this type safely; the handler does nothing else.
volatile sig_atomic_t gInterrupted = 0;
struct sigaction gPreviousInterrupt {};

void on_interrupt(int) { gInterrupted = 1; }

// A write may take part of the text or be broken off by a signal, so it repeats with what is left.
// Other errors, and a write of nothing, give false.
bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The child's side of start_child; never returns.
[[noreturn]] void run_child(int reportFd, const std::function<std::string()>& work) {
  ::signal(SIGINT, SIG_IGN);
  // Output the work prints goes nowhere; standard error stays connected. The process leaves
  // through _exit, which skips the exit handlers and buffers copied from the parent.
  const int nothing = ::open("/dev/null", O_RDWR);
  if (nothing >= 0) {
    ::dup2(nothing, STDIN_FILENO);
    ::dup2(nothing, STDOUT_FILENO);
  }
  std::string report;
  try {
    report = work();
  } catch (...) {
    ::_exit(125);
  }
  ::_exit(write_all(reportFd, report) ? 0 : 124);
}

}  // namespace

PosixBatchSystem::PosixBatchSystem() = default;

// Restores the earlier SIGINT action if it was replaced, and closes the pipes of children not yet
// collected without waiting for them.
PosixBatchSystem::~PosixBatchSystem() {
  if (watching_) ::sigaction(SIGINT, &gPreviousInterrupt, nullptr);
  for (const auto& [fd, child] : children_) ::close(fd);
}

// The parent must close its copy of the write end, or the pipe would never report its end. Doing
// so right after the fork also keeps later children from inheriting it.
long PosixBatchSystem::start_child(const std::function<std::string()>& work, std::string& error) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return 0;
  }
  // Nothing buffered may be written twice, by the parent and again by the child.
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    run_child(fds[1], work);
  }
  ::close(fds[1]);
  if (pid < 0) {
    error = std::strerror(errno);
    ::close(fds[0]);
    return 0;
  }
  children_[fds[0]] = Child{pid, {}};
  return pid;
}

// Collects a child whose pipe has ended. The entry is taken out and the pipe closed first; waitpid
// then blocks until the process is gone, which also clears the zombie.
std::optional<ChildEnd> PosixBatchSystem::end_of(int fd) {
  Child child = std::move(children_[fd]);
  children_.erase(fd);
  ::close(fd);
  int status = 0;
  while (::waitpid(static_cast<pid_t>(child.pid), &status, 0) < 0 && errno == EINTR) {
  }
  ChildEnd end;
  end.id = child.pid;
  if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  end.report = std::move(child.report);
  return end;
}

std::optional<ChildEnd> PosixBatchSystem::wait_child(int milliseconds) {
  if (children_.empty()) return std::nullopt;
  std::vector<pollfd> polls;
  for (const auto& [fd, child] : children_) polls.push_back({fd, POLLIN, 0});
  // Zero is a timeout and a negative value an error, such as a signal's interruption; the caller
  // simply asks again.
  if (::poll(polls.data(), polls.size(), milliseconds) <= 0) return std::nullopt;
  for (const pollfd& p : polls) {
    if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char buffer[16384];
    // At most 16384 bytes are taken from a child in one call. Draining the pipe matters: a child
    // with a long report would otherwise block in its write and never end. None is also returned
    // after a mere piece of a report.
    const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
    if (n > 0) {
      children_[p.fd].report.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      // The child closed its end of the pipe: it has ended or is about to.
      return end_of(p.fd);
    }
  }
  return std::nullopt;
}

void PosixBatchSystem::watch_interrupt() {
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a wait returns at once on the key
  gInterrupted = 0;
  ::sigaction(SIGINT, &action, &gPreviousInterrupt);
  watching_ = true;
}

bool PosixBatchSystem::interrupted() const { return gInterrupted != 0; }

bool PosixBatchSystem::error_is_terminal() const { return ::isatty(STDERR_FILENO) == 1; }

void PosixBatchSystem::write_error(std::string_view text) { write_all(STDERR_FILENO, text); }

double PosixBatchSystem::seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int PosixBatchSystem::cores() const {
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

std::string PosixBatchSystem::move(const std::filesystem::path& from,
                                   const std::filesystem::path& to) {
  // renameat2 with RENAME_NOREPLACE: never lands on a folder that appeared meanwhile.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  // These two errors mean the kernel or the file system lacks the flag, and a check followed by a
  // plain rename takes over. Other errors, such as an existing target, are final.
  if (errno != EINVAL && errno != ENOSYS) return std::strerror(errno);
  if (::access(to.c_str(), F_OK) == 0) return std::strerror(EEXIST);
  return ::rename(from.c_str(), to.c_str()) == 0 ? std::string() : std::strerror(errno);
}

// There is no fallback here: where the exchange is not supported, the caller gets the reason and
// both folders stay as they were.
std::string PosixBatchSystem::swap(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return {};
  return std::strerror(errno);
}

}  // namespace tabulex
