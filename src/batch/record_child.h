#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "batch/single_run.h"

namespace tabulex {

// The work of one record's process: the single run `tabulex PATH... overwrite WORDS...` (the
// record's files, one or several) writing in the scratch folder `dir`, with its console output kept
// from the screen. Returns the encoded summary.
std::string convert_into(const SingleRun& singleRun, const std::filesystem::path& dir,
                         const std::vector<std::string>& paths,
                         const std::vector<std::string>& words);

}  // namespace tabulex
