#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/console.h"
#include "support/run.h"

namespace tabulex {

// Runs the program on the arguments (argument 0 the program as started) and returns the exit
// status: 0 when the run did its job, 1 when it ended on an error or a refusal.
int tabulex_main(Console& console, int argc, char** argv);
int tabulex_main(Run& run, const std::vector<std::string>& args);

// What runs after a finished conversion, also one with counted errors, before the files are
// closed (so its lines still reach the log through mesag); a Stop it throws ends the run as any
// other. Not called when the conversion stopped early.
using AfterConversion = std::function<void(Run&)>;
int tabulex_main(Run& run, const std::vector<std::string>& args, const AfterConversion& after);

}  // namespace tabulex
