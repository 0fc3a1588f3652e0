#include "support/protected_input.h"

namespace tabulex {

Place ProtectedInput::place(const Units& units) const {
  if (known_) return *known_;
  Place found = units.place_of(path_);
  if (found.exists) known_ = found;
  return found;
}

bool ProtectedInput::is(const Units& units, const std::filesystem::path& name,
                        const Place& namePlace) const {
  if (path_.empty()) return false;
  return same_file(name, namePlace, path_, place(units));
}

}  // namespace tabulex
