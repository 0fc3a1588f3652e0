/*
 * Opens a named output on a unit through opnfil, giving null for any result but kOpenOk.
 */
#include "support/open_output.h"

#include "support/opnfil.h"

namespace tabulex {

TextFile* open_output(Run& run, int lu, std::string_view name) {
  int opnErr = 0;
  opnfil(run, lu, name, "output", kKontrlReplace, opnErr);
  return opnErr == kOpenOk ? run.units.file(lu) : nullptr;
}

}  // namespace tabulex
