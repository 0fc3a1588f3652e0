#include "batch/record_sniff.h"

#include <optional>

#include "driver/record_formats.h"
#include "support/file_start.h"

namespace tabulex {

bool looks_like_record(const std::string& path) {
  // Only the start is looked at: a long file without a line end is not read whole.
  const std::optional<std::string> start = file_start(path, kRecognisedBytes);
  if (!start) return true;
  return !start->empty() && reader_for(*start) != nullptr;
}

}  // namespace tabulex
