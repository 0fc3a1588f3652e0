/*
 * Carries out file operations relative to one directory through a descriptor held for the object's
 * lifetime. fd_ is an owned descriptor, AT_FDCWD for the current directory, or another negative
 * value after a failed open, with the reason in error_. Operations on names test usable() first,
 * so a failed open shows up as an ordinary failure of each.
 */
#include "support/output_dir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tabulex {

OutputDir::OutputDir() : path_("."), fd_(AT_FDCWD) {}

OutputDir::OutputDir(std::filesystem::path path) : path_(std::move(path)) {
  fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The fallback keeps error() from being 0 after a failed open.
  if (fd_ < 0) error_ = errno != 0 ? errno : EIO;
}

OutputDir::~OutputDir() {
  // AT_FDCWD is negative and not ours to close.
  if (fd_ >= 0) ::close(fd_);
}

bool OutputDir::usable() const { return fd_ >= 0 || fd_ == AT_FDCWD; }

const std::string& OutputDir::where() const {
  if (where_.empty() && usable()) {
    std::error_code ec;
    where_ = std::filesystem::canonical(path_, ec).native();
    // canonical fails if part of the path cannot be followed; the plain absolute name then serves.
    if (ec) where_ = std::filesystem::absolute(path_, ec).lexically_normal().native();
  }
  return where_;
}

int OutputDir::writable() const {
  if (!usable()) return error_;
  // Creating an entry needs both write and search permission; AT_EACCESS tests the effective user,
  // as an open would.
  if (::faccessat(fd_, ".", W_OK | X_OK, AT_EACCESS) == 0) return 0;
  return errno != 0 ? errno : EACCES;
}

std::filesystem::path OutputDir::resolve(const std::filesystem::path& name) const {
  if (name.is_absolute() || where().empty()) return name;
  return std::filesystem::path(where()) / name;
}

std::unique_ptr<TextFile> OutputDir::open(const std::filesystem::path& name, OpenMode mode,
                                          int& status) const {
  if (!usable()) {
    status = error_;
    return nullptr;
  }
  return TextFile::open_at(fd_, name, mode, status);
}

bool OutputDir::exists(const std::filesystem::path& name) const {
  struct stat st;
  // Links are followed, so one that points nowhere counts as absent.
  return usable() && ::fstatat(fd_, name.c_str(), &st, 0) == 0;
}

bool OutputDir::is_directory(const std::filesystem::path& name) const {
  struct stat st;
  return usable() && ::fstatat(fd_, name.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
}

bool OutputDir::remove(const std::filesystem::path& name) const {
  return usable() && ::unlinkat(fd_, name.c_str(), 0) == 0;
}

std::vector<std::string> OutputDir::names() const {
  std::vector<std::string> found;
  if (!usable()) return found;
  // A descriptor of its own: reading the directory moves its position, which fd_ must keep.
  const int listing = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return found;
  // Once this succeeds the stream owns `listing`, and closedir closes it.
  DIR* dir = ::fdopendir(listing);
  if (dir == nullptr) {
    ::close(listing);
    return found;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    // Copied because the next readdir may overwrite the entry.
    if (name != "." && name != "..") found.emplace_back(name);
  }
  ::closedir(dir);
  return found;
}

}  // namespace tabulex
