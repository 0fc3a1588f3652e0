#pragma once

#include "support/console.h"

namespace tabulex {

// The program: picks the batch mode or the single-file conversion from the arguments, runs the
// capabilities that the option words ask for after a conversion, and returns the exit status.
int app_main(Console& console, int argc, char** argv);

}  // namespace tabulex
