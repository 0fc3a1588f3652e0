#pragma once

#include <optional>
#include <string_view>

#include "support/text_file.h"

namespace tabulex {

// End of a channel in every volume: these 2 characters in columns 1-2 of the line after its
// data, the rest not looked at. Volume 3 also takes them anywhere on a damping line.
inline constexpr std::string_view kEndFlag = "/&";

// Reads the next line of `in` (used up either way): whether it begins with kEndFlag; nullopt
// when no line could be read, end of file included.
std::optional<bool> read_end_flag(TextFile& in);

}  // namespace tabulex
