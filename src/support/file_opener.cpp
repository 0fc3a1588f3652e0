/*
 * Supplies the disk implementation of FileOpener, which passes each open on to TextFile::open_at.
 */
#include "support/file_opener.h"

namespace tabulex {
namespace {

class DiskFiles : public FileOpener {
 public:
  std::unique_ptr<TextFile> open(int dirFd, const std::filesystem::path& path, OpenMode mode,
                                 int& status) override {
    return TextFile::open_at(dirFd, path, mode, status);
  }
};

}  // namespace

FileOpener& disk_files() {
  // One stateless object serves every caller and is built at first use.
  static DiskFiles files;
  return files;
}

}  // namespace tabulex
