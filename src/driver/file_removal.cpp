#include "driver/file_removal.h"

#include <cctype>
#include <filesystem>

namespace tabulex {
namespace {

// The run's input and the outputs it has written are never removed. Their places are found once
// for the whole clean-up, and a candidate is asked about its other names only when it has any.
class Spared {
 public:
  explicit Spared(const Run& run) : run_(run) {
    keep_.push_back(run.protectedInput.empty() ? Place{} : run.protectedInput.place(run.units));
    for (const auto& output : run.writtenOutputs) keep_.push_back(run.units.place_of(output));
  }

  bool operator()(const std::filesystem::path& name) const {
    const Place place = run_.units.place_of(name);
    for (const Place& kept : keep_) {
      if (!kept.where.empty() && kept.where == place.where) return true;
    }
    if (!place.exists || !may_have_other_names(name)) return false;
    if (!run_.protectedInput.empty() && same_file(name, run_.protectedInput.path())) return true;
    for (const auto& output : run_.writtenOutputs) {
      if (same_file(name, output)) return true;
    }
    return false;
  }

 private:
  const Run& run_;
  std::vector<Place> keep_;
};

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
  const Spared spared(run);
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    if (!matches_pattern(entry.path().filename().string(), pattern)) continue;
    std::error_code kind_ec;
    if (entry.is_directory(kind_ec)) continue;
    if (spared(entry.path().filename())) continue;
    std::error_code remove_ec;
    fs::remove(entry.path(), remove_ec);
  }
}

}  // namespace tabulex
