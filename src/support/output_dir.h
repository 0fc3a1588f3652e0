#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/text_file.h"

namespace tabulex {

// The directory a run writes in, held open: every name the run writes, removes or looks for is
// taken relative to it (absolute names stay as they are), so runs in one process may each write
// in a directory of their own and the current directory never has to change.
class OutputDir {
 public:
  // The process's current directory, whichever it is at each use (AT_FDCWD).
  OutputDir();
  // Opens `path`; when it cannot be opened, error() says why and every use of a name fails.
  explicit OutputDir(std::filesystem::path path);
  ~OutputDir();
  OutputDir(const OutputDir&) = delete;
  OutputDir& operator=(const OutputDir&) = delete;

  // The descriptor the names are taken relative to (an *at call's first argument).
  int fd() const { return fd_; }
  // The directory as it was named, for messages.
  const std::filesystem::path& path() const { return path_; }
  // The directory's absolute name with its links followed; empty when it could not be opened.
  const std::string& where() const;
  // The system's error number from opening the directory; 0 when it is open.
  int error() const { return error_; }
  // 0 when files may be created in the directory, else the system's error number.
  int writable() const;

  // `name` as the process's other calls would find it: an absolute name under where().
  std::filesystem::path resolve(const std::filesystem::path& name) const;
  // As TextFile::open, for `name` relative to the directory.
  std::unique_ptr<TextFile> open(const std::filesystem::path& name, OpenMode mode,
                                 int& status) const;
  bool exists(const std::filesystem::path& name) const;
  bool is_directory(const std::filesystem::path& name) const;
  // False when the file could not be removed.
  bool remove(const std::filesystem::path& name) const;
  // The names in the directory, "." and ".." left out, in the order the system gives them.
  std::vector<std::string> names() const;

 private:
  bool usable() const;

  std::filesystem::path path_;
  mutable std::string where_;  // found at the first use
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace tabulex
