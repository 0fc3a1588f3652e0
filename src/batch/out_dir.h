#pragma once

#include <filesystem>
#include <string>

#include "batch/batch_system.h"

namespace tabulex {

// Refuses (a Stop, status 1) an output folder that is a file, or a folder that holds anything
// but is no batch's (it has neither a catalogue nor the batch's own temporaries): no file of the
// user's there is ever replaced. An absent or empty folder is fine.
void check_out_dir(const std::filesystem::path& outDir);

// Puts the finished scratch folder at `target`: moved there when `target` is new, otherwise
// swapped with the old folder in one step and the old contents removed after, so `target`
// always holds one whole conversion. Creates the folders above `target`. On failure the scratch
// folder is removed and the reason returned; empty on success.
std::string place_folder(BatchSystem& system, const std::filesystem::path& scratch,
                         const std::filesystem::path& target);

}  // namespace tabulex
