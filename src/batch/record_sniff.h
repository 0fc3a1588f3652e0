#pragma once

#include <string>

namespace tabulex {

// True when the file may be a record: its first line begins with a volume word (in any letter
// case), or it is a gzip stream, whose first line only the conversion can see, or it cannot be
// opened here (then its conversion fails and says why). False for anything else.
bool looks_like_record(const std::string& path);

}  // namespace tabulex
