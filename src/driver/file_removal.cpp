#include "driver/file_removal.h"

#include <cctype>
#include <filesystem>

namespace tabulex {
namespace {

// The run's input and the outputs it has written are never removed.
bool spared(const Run& run, const std::filesystem::path& path) {
  if (!run.protectedInput.empty() && same_file(path, run.protectedInput)) return true;
  for (const auto& output : run.writtenOutputs) {
    if (same_file(path, output)) return true;
  }
  return false;
}

}  // namespace

bool matches_pattern(std::string_view name, std::string_view pattern) {
  if (name.size() != pattern.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (pattern[i] == '?') continue;
    if (std::tolower(static_cast<unsigned char>(name[i])) !=
        std::tolower(static_cast<unsigned char>(pattern[i]))) {
      return false;
    }
  }
  return true;
}

void remove_matching(Run& run, std::string_view pattern) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(".", ec);
  if (ec) return;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    if (!matches_pattern(entry.path().filename().string(), pattern)) continue;
    std::error_code kind_ec;
    if (entry.is_directory(kind_ec)) continue;
    if (spared(run, entry.path())) continue;
    std::error_code remove_ec;
    fs::remove(entry.path(), remove_ec);
  }
}

}  // namespace tabulex
