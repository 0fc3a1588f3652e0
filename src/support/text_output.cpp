#include "support/text_output.h"

#include "support/kept_unit.h"
#include "support/mesag.h"
#include "support/open_output.h"
#include "support/stop.h"

namespace tabulex {
namespace {

[[noreturn]] void fail(Run& run, std::string_view what, std::string_view role,
                       const std::string& name) {
  mesag(run, "*Couldnt " + std::string(what) + " " + std::string(role) + ": " + name,
        kScreenAndFile);
  throw Stop::silent_failure();
}

}  // namespace

void write_output_text(Run& run, std::string_view role, const OutputText& out,
                       const std::string& done) {
  if (!out.error.empty()) {
    mesag(run, out.error, kScreenAndFile);
    return;
  }
  const int lu = kept_unit(run, role);
  TextFile* file = open_output(run, lu, out.name);
  if (file == nullptr) fail(run, "open", role, out.name);
  const bool written = file->write(out.text);
  const bool stored = run.units.close(lu);
  if (!written || !stored) fail(run, "write", role, out.name);
  mesag(run, done, kScreenAndFile);
}

}  // namespace tabulex
