#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "driver/conversion.h"
#include "model/record.h"
#include "support/console.h"

namespace tabulex {

// The single-file conversion, handed to the batch by the program above it: runs on `args`
// (argument 0 the program), writing its files in `outputDir`, fills `record` with what it read,
// and returns the exit status a single run would have and whether it got to its end.
using SingleRun =
    std::function<ConversionResult(Console&, const std::vector<std::string>& args,
                                   const std::filesystem::path& outputDir, model::Record* record)>;

}  // namespace tabulex
