#include "support/open_output.h"

#include <string>

#include "support/mesag.h"
#include "support/opnfil.h"
#include "support/stop.h"

namespace tabulex {

TextFile* open_output(Run& run, int lu, std::string_view name) {
  int opnErr = 0;
  opnfil(run, lu, name, "output", kKontrlReplace, opnErr);
  return opnErr == kOpenOk ? run.units.file(lu) : nullptr;
}

void stop_on_output_fault(Run& run, std::string_view what, std::string_view name) {
  mesag(run, std::string(what) + std::string(name), kScreenAndFile);
  throw Stop::silent_failure();
}

}  // namespace tabulex
