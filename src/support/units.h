#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/text_file.h"

namespace tabulex {

// The table of open units: which file each unit number is connected to.
class Units {
 public:
  bool is_open(int lu) const;
  // The file open on `lu`, or null.
  TextFile* file(int lu) const;
  void attach(int lu, std::unique_ptr<TextFile> file);
  // Closes the unit if open. Returns false when data written to it could not be stored.
  bool close(int lu);
  // The unit on which the file `path` points to is already open, if any; compares what the
  // names point to on disk, not only their spelling. Each open file's place on disk (links
  // followed) is taken once, when it is attached, so a look-up costs the same with 50 files
  // open as with one.
  std::optional<int> unit_of(const std::filesystem::path& path) const;
  // Closes every unit; returns the paths of the written files whose data could not be stored.
  std::vector<std::filesystem::path> close_all();

  // For tests of write errors: every file attached for writing under the name `path` from now
  // on fails its writes, as on a full disk.
  void inject_write_fault(std::filesystem::path path) { faulty_ = std::move(path); }

 private:
  std::map<int, std::unique_ptr<TextFile>> open_;
  std::map<int, std::string> places_;  // of the open files, as place_on_disk gives them
  std::filesystem::path faulty_;
};

// True when the two names point to the same file on disk (or, if either does not exist, when
// they spell the same absolute path).
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace tabulex
