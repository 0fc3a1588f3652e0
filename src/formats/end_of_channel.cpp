/*
 * Checks a channel's end mark on a line first padded or cut to 80 columns.
 */
#include "formats/end_of_channel.h"

#include <string>

#include "formats/fields.h"

namespace tabulex {

std::optional<bool> read_end_flag(TextFile& in) {
  std::string line;
  if (read_text_line(in, line) != ReadStatus::ok) return std::nullopt;
  return line.starts_with(kEndFlag);
}

}  // namespace tabulex
