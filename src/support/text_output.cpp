/*
 * Turns a text made in memory into a file through the run's unit table; an `out` with an error is
 * only reported, and the run goes on.
 */
#include "support/text_output.h"

#include "support/kept_unit.h"
#include "support/mesag.h"
#include "support/open_output.h"

namespace tabulex {

void write_output_text(Run& run, std::string_view role, const OutputText& out,
                       const std::string& done) {
  if (!out.error.empty()) {
    mesag(run, out.error, kScreenAndFile);
    return;
  }
  std::string what = " ";
  what.append(role).append(": ");
  const int lu = kept_unit(run, role);
  TextFile* file = open_output(run, lu, out.name);
  if (file == nullptr) stop_on_output_fault(run, "*Couldnt open" + what, out.name);
  const bool written = file->write(out.text);
  // Closed even after a failed write, so the unit is free before the unfinished file is removed.
  const bool stored = run.units.close(lu);
  if (!written || !stored) {
    remove_unfinished_output(run, out.name);
    stop_on_output_fault(run, "*Couldnt write" + what, out.name);
  }
  mesag(run, done, kScreenAndFile);
}

}  // namespace tabulex
