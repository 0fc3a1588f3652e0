#pragma once

#include <string>

namespace tabulex {

// True when the file may be a record: the first line of what it holds (read as the conversion
// reads it, so a gzip stream by its decompressed text) begins with a volume word in any letter
// case; or it cannot be opened or read here (then its conversion fails and says why). False for
// anything else.
bool looks_like_record(const std::string& path);

}  // namespace tabulex
