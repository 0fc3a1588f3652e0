#pragma once

#include <string>
#include <vector>

#include "batch/batch_system.h"
#include "batch/single_run.h"

namespace tabulex {

// Exit status after the interrupt key, as a shell reports a process the key ended.
inline constexpr int kInterruptedStatus = 130;

// The batch mode on the arguments (argument 0 the program): every record the inputs hold gets
// a folder of its own under the output folder, written by `singleRun` in a process of its own,
// and a row in the catalogue. Every message goes to standard error. Returns 0 when every record
// converted, 1 when one had errors or failed or the run was refused, 2 for a usage error and
// 130 after the interrupt key.
int batch_main(BatchSystem& system, const std::vector<std::string>& args,
               const SingleRun& singleRun);

}  // namespace tabulex
