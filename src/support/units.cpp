#include "support/units.h"

namespace tabulex {

namespace fs = std::filesystem;

bool Units::is_open(int lu) const { return open_.count(lu) != 0; }

TextFile* Units::file(int lu) const {
  auto it = open_.find(lu);
  return it == open_.end() ? nullptr : it->second.get();
}

void Units::attach(int lu, std::unique_ptr<TextFile> file, Place place) {
  // A name that led through a link to a missing file points elsewhere once the file is there.
  if (!place.exists && !place.plain) place = place_of(file->path());
  places_[lu] = std::move(place.where);
  open_[lu] = std::move(file);
}

void Units::attach(int lu, std::unique_ptr<TextFile> file) {
  Place place = place_of(file->path());
  attach(lu, std::move(file), std::move(place));
}

bool Units::close(int lu) {
  auto it = open_.find(lu);
  if (it == open_.end()) return true;
  bool ok = it->second->close();
  open_.erase(it);
  places_.erase(lu);
  return ok;
}

// Nearly every file of a run is a plain name in the run's directory, whose place is known from
// when the directory was opened: such a name costs one look at the file instead of one per
// directory.
Place Units::place_of(const fs::path& path) const {
  std::error_code ec;
  const std::string& name = path.native();
  const fs::path resolved = dir_.resolve(path);
  if (!name.empty() && name.find('/') == std::string::npos && name != "." && name != "..") {
    const fs::file_status status = fs::symlink_status(resolved, ec);
    if (!fs::is_symlink(status) && !dir_.where().empty()) {
      return {dir_.where() + '/' + name, fs::exists(status), true};
    }
  }
  const bool exists = fs::exists(resolved, ec);
  fs::path place = fs::weakly_canonical(resolved, ec);
  if (ec) return {fs::absolute(resolved, ec).lexically_normal().native(), exists, false};
  return {place.native(), exists, false};
}

std::optional<int> Units::unit_of(const Place& place) const {
  for (const auto& [lu, where] : places_) {
    if (where == place.where) return lu;
  }
  if (!place.exists || !may_have_other_names(place.where)) return std::nullopt;
  for (const auto& [lu, where] : places_) {
    std::error_code ec;
    if (fs::equivalent(where, place.where, ec)) return lu;
  }
  return std::nullopt;
}

std::vector<fs::path> Units::close_all() {
  std::vector<fs::path> failed;
  for (auto& [lu, file] : open_) {
    if (!file->close()) failed.push_back(file->path());
  }
  open_.clear();
  places_.clear();
  return failed;
}

bool same_file(const Place& a, const Place& b) {
  if (a.where == b.where) return true;
  if (!a.exists || !b.exists || !may_have_other_names(a.where)) return false;
  std::error_code ec;
  return fs::equivalent(a.where, b.where, ec);
}

bool may_have_other_names(const fs::path& path) {
  std::error_code ec;
  const std::uintmax_t links = fs::hard_link_count(path, ec);
  return ec || links > 1;
}

}  // namespace tabulex
