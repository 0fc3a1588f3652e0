#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace tabulex {

// The file in the output folder that batches lock; shard K of N also locks this name followed
// by "-K-of-N". They belong to the batch like its catalogue, so a folder holding only them is
// still a batch's.
inline constexpr const char* kLockName = ".tabulex-lock";

// Keeps two batches from writing into one output folder at once, by advisory locks (flock) that
// the kernel drops when the process ends, so a killed batch leaves no lock behind. A batch
// without shards holds the folder alone; the shards of a run hold it together, each holding its
// own K/N alone. Where the file system has no working advisory locks the batch runs unguarded.
class BatchLock {
 public:
  // Creates the output folder when it is absent and takes the locks at once, without waiting.
  // Stop (status 1), with one line naming the folder, when another batch holds what this one
  // needs, or when the folder or its lock file cannot be made.
  BatchLock(const std::filesystem::path& outDir, int shard, int shardCount);
  // Releases the locks. A batch that ends before keep() (an input refused) first removes the
  // lock files and the folder it made, when no other batch has come in meanwhile.
  ~BatchLock();
  BatchLock(const BatchLock&) = delete;
  BatchLock& operator=(const BatchLock&) = delete;

  // The batch goes on to write into the folder: what the lock made stays.
  void keep() { kept_ = true; }

 private:
  struct Held {
    std::filesystem::path path;
    int fd = -1;
    bool created = false;  // the file was made by this lock
  };
  Held take(const std::filesystem::path& path, bool alone, const std::string& busy);
  void undo();
  // Creates the output folder and the folders above it that are absent, noting which it made.
  void make_folders(std::error_code& ec);

  std::filesystem::path outDir_;
  std::vector<std::filesystem::path> createdFolders_;  // innermost first
  bool kept_ = false;
  Held folder_;
  Held shard_;
};

// True for the names of the lock files.
bool is_lock_name(const std::string& name);

}  // namespace tabulex
