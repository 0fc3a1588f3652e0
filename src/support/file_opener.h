#pragma once

#include <filesystem>
#include <memory>

#include "support/text_file.h"

namespace tabulex {

// Where a run opens its files: the disk (disk_files), or, in a test, a fake in its place.
class FileOpener {
 public:
  virtual ~FileOpener() = default;
  // As TextFile::open: null with `status` the system's error number when the file cannot be
  // opened.
  virtual std::unique_ptr<TextFile> open(const std::filesystem::path& path, OpenMode mode,
                                         int& status) = 0;
};

// The files on disk, through TextFile::open.
FileOpener& disk_files();

}  // namespace tabulex
