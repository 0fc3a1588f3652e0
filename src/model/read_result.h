#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/reader_text.h"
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

// A departure from the layout that a reader tolerates (a count line found late, a missing end
// line): the read goes on as the message says. A one-line message beginning with "*" that names
// the file and the file's line; shown to the user, never counted as an error.
struct ReadWarning {
  std::string message;
  size_t line = 0;
};

// What a reader gives back: the record as far as it was read, the error that stopped it, and
// the warnings met on the way, in the order of their lines.
struct ReadResult {
  Record record;
  std::optional<ReadError> error;
  std::vector<ReadWarning> warnings;
};

// How a reader gives up at the file's line `line` (from 1): the record as far as it was read,
// and the error that names the line and what was `expected` there.
inline ReadResult layout_failure(ReadResult& result, size_t line, std::string_view expected) {
  result.error = ReadError{layout_message(result.record.input, line, expected), line,
                           result.record.channels.empty() ? 0 : 1};
  return std::move(result);
}

// Tells a departure from the layout, at the file's line `line`, that the reader reads past.
inline void tolerate(ReadResult& result, size_t line, std::string_view what) {
  result.warnings.push_back({tolerated_message(result.record.input, line, what), line});
}

}  // namespace tabulex::model
