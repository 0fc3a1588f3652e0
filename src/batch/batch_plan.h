#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "batch/catalogue.h"
#include "batch/input_walk.h"

namespace tabulex {

// What a batch will do with each of its inputs.
struct BatchPlan {
  std::vector<BatchInput> inputs;  // this task's share, sorted by path
  // What the catalogue says of each input now: its final row (unchanged, not a record), the
  // row an earlier batch left for a record still to convert, or none yet.
  std::vector<std::optional<CatalogueRow>> rows;
  std::vector<bool> settled;      // true once this run has decided the row (a record is converted)
  std::vector<size_t> toConvert;  // indexes into inputs, in order
};

// The inputs at positions K, K+N, K+2N, ... (counted from 1) of the sorted list.
std::vector<BatchInput> shard_of(const std::vector<BatchInput>& inputs, int shard, int count);

// A record is converted unless an earlier batch converted it from a file of the same size and
// modification time with the same words into the same folder, and that folder is still there
// (`force` converts every record). A file that holds no record is settled at once: `not a
// record`, or `failed` with the reason when its name is a record's.
BatchPlan plan_batch(std::vector<BatchInput> inputs,
                     const std::map<std::string, CatalogueRow>& earlier, const std::string& words,
                     bool force, const std::filesystem::path& outDir);

// The row of a file that holds no record.
CatalogueRow not_record_row(const BatchInput& input, const std::string& words);

}  // namespace tabulex
