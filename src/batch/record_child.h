#pragma once

#include <string>
#include <vector>

#include "batch/single_run.h"

namespace tabulex {

// The work of one record's process, in its scratch folder: the single run `tabulex PATH
// overwrite WORDS...` with its console output kept from the screen, then its temporary files
// removed. Returns the encoded summary.
std::string convert_here(const SingleRun& singleRun, const std::string& path,
                         const std::vector<std::string>& words);

}  // namespace tabulex
