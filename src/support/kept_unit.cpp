/*
 * Remembers one unit number per role in run.keptUnits, so nextlu is asked once for each role.
 */
#include "support/kept_unit.h"

#include "support/nextlu.h"

namespace tabulex {

int kept_unit(Run& run, std::string_view role) {
  auto it = run.keptUnits.find(std::string(role));
  if (it != run.keptUnits.end()) return it->second;
  int lu = nextlu(run);
  run.keptUnits.emplace(std::string(role), lu);
  return lu;
}

}  // namespace tabulex
