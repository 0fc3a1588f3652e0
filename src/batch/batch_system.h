#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tabulex {

// How a child process ended, and what its work handed back.
struct ChildEnd {
  long id = 0;         // as start_child returned it
  int exitCode = -1;   // the exit status; -1 when a signal ended it
  int signal = 0;      // the signal that ended it, 0 when none
  std::string report;  // what the work returned; empty when it never returned
};

// The operating system as the batch uses it: child processes, the interrupt key, the terminal,
// the clock and the moves of whole folders. The batch's logic sees only this interface.
class BatchSystem {
 public:
  virtual ~BatchSystem() = default;

  // Runs `work` in a new process, with no standard input and output and with the interrupt key
  // ignored (the batch lets a started record finish). The text `work` returns comes back in the
  // ChildEnd. Returns the child's id, or 0 with `error` set.
  virtual long start_child(const std::function<std::string()>& work, std::string& error) = 0;
  // Waits at most `milliseconds` for a child to end. None when the time ran out, an interrupt
  // came, or no child runs.
  virtual std::optional<ChildEnd> wait_child(int milliseconds) = 0;

  // From now on the interrupt key (SIGINT) only sets a flag.
  virtual void watch_interrupt() = 0;
  virtual bool interrupted() const = 0;

  virtual bool error_is_terminal() const = 0;
  // Writes the text to standard error as it is.
  virtual void write_error(std::string_view text) = 0;
  // Seconds on a clock that never goes back.
  virtual double seconds() const = 0;
  virtual int cores() const = 0;

  // Moves `from` to `to`, which must not exist, in one step. Empty on success, else the reason.
  virtual std::string move(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Swaps two folders in one step (each then holds what the other held). Empty on success.
  virtual std::string swap(const std::filesystem::path& a, const std::filesystem::path& b) = 0;
};

// The POSIX system: fork, a pipe per child, poll, waitpid, sigaction, isatty, rename.
class PosixBatchSystem : public BatchSystem {
 public:
  PosixBatchSystem();
  ~PosixBatchSystem() override;

  long start_child(const std::function<std::string()>& work, std::string& error) override;
  std::optional<ChildEnd> wait_child(int milliseconds) override;
  void watch_interrupt() override;
  bool interrupted() const override;
  bool error_is_terminal() const override;
  void write_error(std::string_view text) override;
  double seconds() const override;
  int cores() const override;
  std::string move(const std::filesystem::path& from, const std::filesystem::path& to) override;
  std::string swap(const std::filesystem::path& a, const std::filesystem::path& b) override;

 private:
  struct Child {
    long pid = 0;
    std::string report;
  };
  std::optional<ChildEnd> end_of(int fd);

  std::map<int, Child> children_;  // by the read end of the child's pipe
  bool watching_ = false;
};

}  // namespace tabulex
