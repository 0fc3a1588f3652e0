#include "support/open_output.h"

#include <fcntl.h>
#include <sys/stat.h>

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

void remove_unfinished_output(const Run& run, std::string_view name) {
  const std::string path(name);
  struct stat st {};
  if (::fstatat(run.outputDir.fd(), path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISREG(st.st_mode)) {
    run.outputDir.remove(path);
  }
}

void stop_on_output_fault(Run& run, std::string_view what, std::string_view name) {
  mesag(run, std::string(what) + std::string(name), kScreenAndFile);
  throw Stop::silent_failure();
}

}  // namespace tabulex
