/*
 * Finds the input file's place and compares other places with it.
 */
#include "support/protected_input.h"

namespace tabulex {

Place ProtectedInput::place(const Units& units) const {
  if (known_) return *known_;
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path_, ec);
  Place found = units.place_of(ec ? path_ : absolute);
  // A missing file is not remembered, so later calls look again.
  if (found.exists) known_ = found;
  return found;
}

bool ProtectedInput::is(const Units& units, const Place& namePlace) const {
  if (path_.empty()) return false;
  return same_file(namePlace, place(units));
}

}  // namespace tabulex
