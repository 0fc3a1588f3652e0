#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "driver/conversion.h"
#include "model/record.h"
#include "support/console.h"

namespace tabulex {

// The program: picks the batch mode or the single-file conversion from the arguments, runs the
// capabilities that the option words ask for after a conversion, and returns the exit status.
int app_main(Console& console, int argc, char** argv);

// What a caller that gives single_file_main a record wants in it.
enum class RecordWanted {
  values,   // every value as a number
  headers,  // the channels, headers and sections, values only where a word needs them
};

// One file's conversion (argument 0 the program as started, 1 the file) and what its option
// words ask for after it, every file written in `outputDir`. The conversion leaves its values in
// `record` when one is given (as `wanted` says), or in a record of its own when a word needs
// them. Returns the exit status, and whether the run got to its end.
ConversionResult single_file_main(Console& console, const std::vector<std::string>& args,
                                  const std::filesystem::path& outputDir, model::Record* record,
                                  RecordWanted wanted = RecordWanted::values);

// single_file_main as the batch runs it on each record: the record keeps the channels and
// headers its catalogue row takes, the values staying in the files.
ConversionResult batch_record_main(Console& console, const std::vector<std::string>& args,
                                   const std::filesystem::path& outputDir, model::Record* record);

}  // namespace tabulex
