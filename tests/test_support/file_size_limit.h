#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

namespace tabulex::testing {

// While it lives, the files this process and its children write may grow to `bytes`: a write
// beyond fails (the signal the system sends for it ignored), as on a disk that is full. The
// limit and the signal's disposition are restored when it goes.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    if (getrlimit(RLIMIT_FSIZE, &before_) != 0) return;
    struct rlimit small = before_;
    small.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) return;
    disposition_ = std::signal(SIGXFSZ, SIG_IGN);
    set_ = true;
  }
  ~FileSizeLimit() {
    if (!set_) return;
    std::signal(SIGXFSZ, disposition_);
    if (setrlimit(RLIMIT_FSIZE, &before_) != 0) ADD_FAILURE() << "file size limit not lifted";
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // Whether the limit is in force.
  bool set() const { return set_; }

 private:
  struct rlimit before_ {};
  void (*disposition_)(int) = SIG_DFL;
  bool set_ = false;
};

}  // namespace tabulex::testing
