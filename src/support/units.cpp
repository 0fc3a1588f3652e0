#include "support/units.h"

namespace tabulex {
namespace {

// The absolute name with every symbolic link followed, as far as the file exists, and whether
// it exists. Nearly every file of a run is a plain name in the current directory, whose name the
// system gives with its links already followed: such a name costs one look at the file instead
// of one per directory.
struct Place {
  std::string where;
  bool exists;
};

Place place_on_disk(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string& name = path.native();
  if (!name.empty() && name.find('/') == std::string::npos && name != "." && name != "..") {
    const fs::file_status status = fs::symlink_status(path, ec);
    if (!fs::is_symlink(status)) {
      std::string cwd = fs::current_path(ec).native();
      if (!ec) return {cwd + '/' + name, fs::exists(status)};
    }
  }
  const bool exists = fs::exists(path, ec);
  fs::path place = fs::weakly_canonical(path, ec);
  if (ec) return {fs::absolute(path, ec).lexically_normal().native(), exists};
  return {place.native(), exists};
}

}  // namespace

bool Units::is_open(int lu) const { return open_.count(lu) != 0; }

TextFile* Units::file(int lu) const {
  auto it = open_.find(lu);
  return it == open_.end() ? nullptr : it->second.get();
}

void Units::attach(int lu, std::unique_ptr<TextFile> file) {
  places_[lu] = place_on_disk(file->path()).where;
  if (file->writable() && !faulty_.empty() && file->path() == faulty_) file->inject_write_fault();
  open_[lu] = std::move(file);
}

bool Units::close(int lu) {
  auto it = open_.find(lu);
  if (it == open_.end()) return true;
  bool ok = it->second->close();
  open_.erase(it);
  places_.erase(lu);
  return ok;
}

std::optional<int> Units::unit_of(const std::filesystem::path& path) const {
  const Place place = place_on_disk(path);
  for (const auto& [lu, where] : places_) {
    if (where == place.where) return lu;
  }
  // Only an existing file with a second hard link can be open under a name that resolves
  // elsewhere.
  if (!place.exists) return std::nullopt;
  std::error_code ec;
  const std::uintmax_t links = std::filesystem::hard_link_count(path, ec);
  if (ec || links <= 1) return std::nullopt;
  for (const auto& [lu, file] : open_) {
    if (same_file(file->path(), path)) return lu;
  }
  return std::nullopt;
}

std::vector<std::filesystem::path> Units::close_all() {
  std::vector<std::filesystem::path> failed;
  for (auto& [lu, file] : open_) {
    if (!file->close()) failed.push_back(file->path());
  }
  open_.clear();
  places_.clear();
  return failed;
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec)) return true;
  if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec)) return false;
  return std::filesystem::absolute(a, ec).lexically_normal() ==
         std::filesystem::absolute(b, ec).lexically_normal();
}

}  // namespace tabulex
