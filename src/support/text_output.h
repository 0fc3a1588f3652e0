#pragma once

#include <string>
#include <string_view>

#include "support/run.h"

namespace tabulex {

// A file a capability made in memory: its name and text, or why there is none (one line
// beginning with "*"); `error` is empty exactly when there is a text.
struct OutputText {
  std::string name;
  std::string text;
  std::string error;
};

// Writes `out` as the output `out.name` on the unit kept for `role` ("measures file"), replacing
// a file of that name, and then says `done` on the screen and in the log. When `out` has an error
// instead, says that and writes nothing; the run goes on. A file that cannot be opened or
// written gets one line ("*Couldnt open measures file: NAME") and ends the run with status 1.
void write_output_text(Run& run, std::string_view role, const OutputText& out,
                       const std::string& done);

}  // namespace tabulex
