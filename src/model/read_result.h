#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "model/record.h"

namespace tabulex::model {

// Why a reader gave up on a file: a one-line message beginning with "*" that names the file,
// the file's line (from 1; one past the last when the file ended) and what was expected there,
// and the channel being read (0 before the first).
struct ReadError {
  std::string message;
  size_t line = 0;
  int channel = 0;
};

// What a reader gives back: the record as far as it was read, and the error that stopped it.
struct ReadResult {
  Record record;
  std::optional<ReadError> error;
};

}  // namespace tabulex::model
