#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "driver/after_conversion.h"
#include "staging/value_sink.h"
#include "support/console.h"
#include "support/read_place.h"

namespace tabulex {

// One conversion, as a front end asks for it.
struct ConversionRequest {
  // As a command line gives them: the program, the input, then the option words.
  std::vector<std::string> args;
  // False: the record alone, for a reader of it. No log, no header, column, pair or spectra
  // file is left, and no question is asked; a trace level above 0 is refused.
  bool writeFiles = true;
  // Where every file of the run is written and removed; the input is read as named, from the
  // current directory.
  std::filesystem::path outputDir = ".";
};

struct ConversionResult {
  int status = 1;  // the exit status of the command line's run
  // Where the run was in the record's files when it stopped: the file, and the line and channel
  // where known. None when it read them to the end, or stopped before or after reading them.
  std::optional<ReadPlace> failedAt;
  // True when the run reached its end and stored its files, whatever its status: its counted
  // errors or bad values left it to the end. False when it stopped.
  bool finished = false;
};

// Runs the conversion the request asks for, telling `sink` (when
// given) what is read, then calls `after` (when given) once it has finished.
ConversionResult convert(const ConversionRequest& request, Console& console, ValueSink* sink,
                         const AfterConversion& after = {});

}  // namespace tabulex
