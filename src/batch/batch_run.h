#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "batch/batch_plan.h"
#include "batch/batch_system.h"
#include "batch/single_run.h"

namespace tabulex {

// How the conversions of a batch are run.
struct RunSettings {
  std::filesystem::path outDir;
  std::filesystem::path catalogue;
  int jobs = 1;
  std::vector<std::string> words;  // for each single run, after "overwrite"
  std::string wordsText;           // the same, as the catalogue keeps them
};

// Converts the plan's records, `jobs` at a time, each in a process of its own and a scratch
// folder in the output folder that is moved into place when it ends; fills the plan's rows and
// rewrites the catalogue at most about once a second. After an interrupt no record starts; the
// running ones finish. Returns an empty string, or why the catalogue could not be written.
std::string run_batch(BatchSystem& system, const SingleRun& singleRun, const RunSettings& settings,
                      BatchPlan& plan);

// How many of the plan's inputs are records: all but the files that hold none and are named so.
size_t record_count(const BatchPlan& plan);

// The rows the catalogue holds now, in input order.
std::vector<CatalogueRow> present_rows(const BatchPlan& plan);

}  // namespace tabulex
