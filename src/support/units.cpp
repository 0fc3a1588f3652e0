#include "support/units.h"

namespace tabulex {

bool Units::is_open(int lu) const { return open_.count(lu) != 0; }

TextFile* Units::file(int lu) const {
  auto it = open_.find(lu);
  return it == open_.end() ? nullptr : it->second.get();
}

void Units::attach(int lu, std::unique_ptr<TextFile> file) {
  if (file->writable() && !faulty_.empty() && file->path() == faulty_) file->inject_write_fault();
  open_[lu] = std::move(file);
}

bool Units::close(int lu) {
  auto it = open_.find(lu);
  if (it == open_.end()) return true;
  bool ok = it->second->close();
  open_.erase(it);
  return ok;
}

std::optional<int> Units::unit_of(const std::filesystem::path& path) const {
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
