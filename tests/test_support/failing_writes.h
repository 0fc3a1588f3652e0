#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>

#include "support/file_opener.h"

namespace tabulex::testing {

// A full disk under one name: the file `faulty` opens for writing as on disk (created or
// emptied), but every write to it fails, as the full device refuses them. Every other file is
// the disk's.
class FailingWrites : public FileOpener {
 public:
  explicit FailingWrites(std::filesystem::path faulty) : faulty_(std::move(faulty)) {}

  std::unique_ptr<TextFile> open(int dirFd, const std::filesystem::path& path, OpenMode mode,
                                 int& status) override {
    std::unique_ptr<TextFile> file = disk_files().open(dirFd, path, mode, status);
    if (file == nullptr || mode == OpenMode::read || path != faulty_) return file;
    file->close();
    return full_device(path, mode);
  }

  // A file named `path` whose every write fails.
  static std::unique_ptr<TextFile> full_device(const std::filesystem::path& path, OpenMode mode) {
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (full == nullptr) return nullptr;
    std::setvbuf(full, nullptr, _IONBF, 0);
    return TextFile::on_stream(full, path, mode);
  }

 private:
  std::filesystem::path faulty_;
};

}  // namespace tabulex::testing
