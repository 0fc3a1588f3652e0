#pragma once

#include <filesystem>
#include <memory>

#include "support/text_file.h"

namespace tabulex {

// Where a run opens its files: the disk (disk_files), or, in a test, a fake in its place.
class FileOpener {
 public:
  virtual ~FileOpener() = default;
  // As TextFile::open_at: `path` relative to the directory open on `dirFd`; null with `status`
  // the system's error number when the file cannot be opened.
  virtual std::unique_ptr<TextFile> open(int dirFd, const std::filesystem::path& path,
                                         OpenMode mode, int& status) = 0;
};

// The files on disk, through TextFile::open_at.
FileOpener& disk_files();

}  // namespace tabulex
