#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/output_dir.h"
#include "support/text_file.h"

namespace tabulex {

// Where a name points on disk: the absolute name with every symbolic link followed as far as the
// file exists. Two names with the same place are the same file; an existing file with a second
// hard link can also be reached from another place.
struct Place {
  std::string where;
  bool exists = false;
  // A name in the run's directory that is no symbolic link: creating the file keeps its place.
  bool plain = false;
};

// The table of open units: which file each unit number is connected to.
class Units {
 public:
  // Names are looked up relative to `dir`, which must outlive the table.
  explicit Units(const OutputDir& dir) : dir_(dir) {}

  bool is_open(int lu) const;
  // The file open on `lu`, or null.
  TextFile* file(int lu) const;
  // `place` is that of the file's name as found before it was opened.
  void attach(int lu, std::unique_ptr<TextFile> file, Place place);
  void attach(int lu, std::unique_ptr<TextFile> file);
  // Closes the unit if open. Returns false when data written to it could not be stored.
  bool close(int lu);
  // The place of `path`, a name relative to the run's directory. Every file a run opens or
  // removes is looked up, so the directory's own place is found once, when it is opened.
  Place place_of(const std::filesystem::path& path) const;
  // The unit on which the file found at `place` is already open, if any. Each open
  // file's place is kept from when it was attached, so a look-up costs the same with 50 files
  // open as with one.
  std::optional<int> unit_of(const Place& place) const;
  // Closes every unit; returns the paths of the written files whose data could not be stored.
  std::vector<std::filesystem::path> close_all();

 private:
  std::map<int, std::unique_ptr<TextFile>> open_;
  std::map<int, std::string> places_;  // of the open files
  const OutputDir& dir_;
};

// True when the two places are the same file on disk: the disk is asked only when both exist and
// `a` has a second hard link.
bool same_file(const Place& a, const Place& b);
// False when `path` is known to have a single link, so that no other name reaches it.
bool may_have_other_names(const std::filesystem::path& path);

}  // namespace tabulex
