#pragma once

#include <string>
#include <vector>

#include "driver/after_conversion.h"
#include "staging/value_sink.h"
#include "support/console.h"
#include "support/run.h"

namespace tabulex {

// Runs the program on the arguments (argument 0 the program as started) and returns the exit
// status: 0 when the run did its job, 1 when it ended on an error or a refusal.
int tabulex_main(Run& run, const std::vector<std::string>& args);
// The same, telling `sink` what is read when one is given, and calling `after` once the
// conversion has finished.
int tabulex_main(Run& run, const std::vector<std::string>& args, const AfterConversion& after,
                 ValueSink* sink = nullptr);

}  // namespace tabulex
