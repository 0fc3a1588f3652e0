#include "app/app_main.h"

#include "batch/batch_main.h"
#include "batch/batch_options.h"
#include "driver/tabulex_main.h"

namespace tabulex {
namespace {

// The single-file conversion as the batch runs it for each record.
int single_run(Console& console, const std::vector<std::string>& args, RecordData* record) {
  Run run(console);
  run.record = record;
  return tabulex_main(run, args);
}

}  // namespace

int app_main(Console& console, int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  if (is_batch_command(args)) {
    PosixBatchSystem system;
    return batch_main(system, args, single_run);
  }
  return tabulex_main(console, argc, argv);
}

}  // namespace tabulex
