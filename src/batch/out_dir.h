#pragma once

#include <filesystem>
#include <string>
#include <vector>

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

// Removes the tables of shards, catalogue-K-of-N.csv, flatfile-K-of-N.csv and index-K-of-N.html,
// from the output folder: once a batch without shards has written its own, theirs only disagree
// with it. Returns a message for each that could not be removed.
std::vector<std::string> remove_shard_tables(const std::filesystem::path& outDir);

// True for "STEM-K-of-N.ENDING", K and N written in digits.
bool is_shard_table(const std::string& name, const std::string& stem, const std::string& ending);

}  // namespace tabulex
