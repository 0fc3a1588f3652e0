#include "driver/file_removal.h"

#include <cctype>
#include <string>
#include <vector>

namespace tabulex {
namespace {

// The run's input and the outputs it has written are never removed. Their places are found once
// for the whole clean-up, and a candidate is asked about its other names only when it has any.
class Spared {
 public:
  explicit Spared(const Run& run) : run_(run) {
    if (!run.protectedInput.empty()) keep_.push_back(run.protectedInput.place(run.units));
    for (const ProtectedInput& component : run.componentInputs) {
      keep_.push_back(component.place(run.units));
    }
    for (const auto& output : run.writtenOutputs) keep_.push_back(run.units.place_of(output));
  }

  bool operator()(const std::string& name) const {
    const Place place = run_.units.place_of(name);
    for (const Place& kept : keep_) {
      if (!kept.where.empty() && kept.where == place.where) return true;
    }
    if (!place.exists || !may_have_other_names(place.where)) return false;
    for (const Place& kept : keep_) {
      if (same_file(place, kept)) return true;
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
  const std::vector<std::string> names = run.outputDir.names();
  if (names.empty()) return;
  const Spared spared(run);
  for (const std::string& name : names) {
    if (!matches_pattern(name, pattern)) continue;
    if (run.outputDir.is_directory(name)) continue;
    if (spared(name)) continue;
    run.outputDir.remove(name);  // a file that stays is passed over
  }
}

}  // namespace tabulex
