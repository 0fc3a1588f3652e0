#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/record.h"
#include "support/console.h"

namespace tabulex {

// The single-file conversion, handed to the batch by the program above it: runs on `args`
// (argument 0 the program) in the current directory, fills `record` with what it read, and
// returns the exit status a single run would have.
using SingleRun =
    std::function<int(Console&, const std::vector<std::string>& args, model::Record* record)>;

}  // namespace tabulex
