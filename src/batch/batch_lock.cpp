#include "batch/batch_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "support/stop.h"

namespace tabulex {
namespace {

namespace fs = std::filesystem;

// A lock file removed by a refused batch just as another opened it is made again; more rounds
// than this mean something keeps removing it.
constexpr int kLockRounds = 100;

// Opens the lock file, making it when absent; -1 with errno set otherwise.
int open_lock_file(const fs::path& path, bool& created) {
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  created = fd >= 0;
  if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  return fd;
}

// True when `fd` is still the file the path names: a batch that removes its lock file does so
// while it holds the lock, so a lock taken on a file no longer there guards nothing.
bool still_named(int fd, const fs::path& path) {
  struct stat held {};
  struct stat named {};
  return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Errors of a file system that keeps no advisory locks (some network file systems).
bool locks_unsupported(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL;
}

}  // namespace

bool is_lock_name(const std::string& name) {
  const std::string lock = kLockName;
  return name == lock || name.rfind(lock + "-", 0) == 0;
}

BatchLock::BatchLock(const fs::path& outDir, int shard, int shardCount) : outDir_(outDir) {
  const std::string busy = "*Another batch is writing into the folder " + outDir.string();
  try {
    folder_ =
        take(outDir / kLockName, shardCount == 1, busy + "; start this one when it has ended");
    if (shardCount > 1) {
      const std::string part = std::to_string(shard) + "-of-" + std::to_string(shardCount);
      shard_ = take(outDir / (std::string(kLockName) + "-" + part), true,
                    busy + " as shard " + std::to_string(shard) + "/" + std::to_string(shardCount) +
                        "; start this one when it has ended");
    }
  } catch (const Stop&) {
    undo();
    throw;
  }
}

BatchLock::~BatchLock() {
  if (!kept_) undo();
  for (Held* held : {&shard_, &folder_}) {
    if (held->fd >= 0) ::close(held->fd);
  }
}

BatchLock::Held BatchLock::take(const fs::path& path, bool alone, const std::string& busy) {
  for (int round = 0; round < kLockRounds; ++round) {
    std::error_code ec;
    make_folders(ec);
    if (ec) {
      throw Stop::failure("*Cannot create the output folder " + outDir_.string() + ": " +
                          ec.message());
    }
    Held held;
    held.path = path;
    held.fd = open_lock_file(path, held.created);
    if (held.fd < 0) {
      if (errno == ENOENT) continue;  // removed between the two opens
      throw Stop::failure("*Cannot lock the folder " + outDir_.string() + ": " +
                          std::strerror(errno));
    }
    if (::flock(held.fd, (alone ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
      const int error = errno;
      if (locks_unsupported(error)) return held;
      ::close(held.fd);
      if (error == EWOULDBLOCK) throw Stop::failure(busy);
      throw Stop::failure("*Cannot lock the folder " + outDir_.string() + ": " +
                          std::strerror(error));
    }
    if (still_named(held.fd, path)) return held;
    ::close(held.fd);
  }
  throw Stop::failure("*Cannot lock the folder " + outDir_.string() +
                      ": its lock file keeps being removed");
}

void BatchLock::undo() {
  // Only a batch that holds the folder alone may take away what others may be about to lock.
  if (folder_.fd < 0 || ::flock(folder_.fd, LOCK_EX | LOCK_NB) != 0) return;
  for (const Held* held : {&shard_, &folder_}) {
    if (held->fd >= 0 && held->created) ::unlink(held->path.c_str());
  }
  // Innermost first, each only when nothing else came into it.
  for (const fs::path& folder : createdFolders_) ::rmdir(folder.c_str());
}

void BatchLock::make_folders(std::error_code& ec) {
  std::vector<fs::path> absent;
  for (fs::path folder = fs::absolute(outDir_, ec).lexically_normal();
       !ec && folder.has_relative_path() && !fs::exists(folder, ec);) {
    absent.push_back(folder);
    folder = folder.parent_path();
  }
  if (ec) return;
  if (!absent.empty() && fs::create_directories(outDir_, ec)) {
    createdFolders_.insert(createdFolders_.end(), absent.begin(), absent.end());
  }
}

}  // namespace tabulex
