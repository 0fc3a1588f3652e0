#pragma once

#include <string>
#include <vector>

namespace tabulex {

// Exit status of a command line the batch cannot read; refusals of what it names are status 1.
inline constexpr int kUsageStatus = 2;

// What `tabulex -o DIR [-j N] [--force] [--shard K/N] [word ...] [--] INPUT...` asks for.
struct BatchOptions {
  std::string outDir;
  int jobs = 0;  // 0: one per core
  bool force = false;
  int shard = 1;       // this task's number, 1 to shardCount
  int shardCount = 1;  // 1: no sharding
  // The option words other than `overwrite` (which every record gets first), as written and in
  // the order given: each record's single run gets them after `overwrite`.
  std::vector<std::string> words;
  std::vector<std::string> inputs;
};

// True when the arguments (argument 0 the program) ask for the batch: `-o`, `--out-dir` or
// `--out-dir=DIR` before any `--`.
bool is_batch_command(const std::vector<std::string>& args);

// Reads the arguments after the program name. A usage error (a missing or bad value, no input,
// a trace level that would ask questions, an unknown argument beginning with "-", a grid word
// that is no grid) is a Stop with status kUsageStatus.
BatchOptions read_batch_options(const std::vector<std::string>& args);

}  // namespace tabulex
