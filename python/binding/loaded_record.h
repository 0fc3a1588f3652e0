#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/record.h"
#include "support/read_place.h"

namespace tabulex::python {

// A record as a conversion left it, with what the conversion showed on the way.
struct LoadedRecord {
  model::Record record;
  std::vector<std::string> messages;  // every line the run showed, in order
  bool finished = false;              // false when the run stopped before the record's end
  int status = 1;                     // the exit status the command line would give
  std::string stopMessage;            // why it stopped, as the batch's catalogue says it
  std::optional<ReadPlace> failedAt;  // where reading the files stopped it, when it did
};

}  // namespace tabulex::python
