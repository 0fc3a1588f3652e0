#pragma once

// The batch mode on the built program: record trees made by the fixture generator in a scratch
// folder, a batch started as a process of its own, and the catalogue read back with a CSV reader
// of the tests' own.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "test_support/run_binary.h"
#include "test_support/scratch_dir.h"

namespace tabulex::testing {

namespace fs = std::filesystem;

// Writes a record file with make_fixture's arguments (KIND and options), making its folders.
void make_record(const fs::path& path, const std::vector<std::string>& fixtureArgs);

// The rows of a catalogue by input, each a map from column name to field.
using CsvRow = std::map<std::string, std::string>;
std::map<std::string, CsvRow> read_catalogue_rows(const fs::path& path);

// Every file under `dir` (relative name -> contents), leaving out temporary files ("A_chn.001").
std::map<std::string, std::string> tree_of(const fs::path& dir);

// The files `tabulex PATH overwrite WORDS...` leaves in an empty folder, PATH absolute, as the
// batch hands it to each record; temporary files left out.
std::map<std::string, std::string> single_run_files(const std::string& input,
                                                    const std::vector<std::string>& words = {});

// True when the built program opens an input by any path (absolute, upper-case, long), as the
// batch hands each record to its single run; the batch's end-to-end tests need it.
bool single_run_opens_any_path();

// The entries at the top of `dir`, sorted.
std::vector<std::string> names_in(const fs::path& dir);

// A batch running as a process of its own, in a process group of its own (as a shell runs a
// command), its standard error kept in a file.
class BatchProcess {
 public:
  explicit BatchProcess(const std::vector<std::string>& args);
  ~BatchProcess();
  // Waits for the program to contain `text` in its standard error; false after `seconds`.
  bool wait_for_error_text(const std::string& text, int seconds = 60);
  // The interrupt key: SIGINT to the whole process group.
  void interrupt();
  // Waits for the end; the exit status, or -1 when a signal ended it.
  int wait();
  std::string error_text() const;

 private:
  pid_t pid_ = -1;
  std::string errorPath_;
};

}  // namespace tabulex::testing
