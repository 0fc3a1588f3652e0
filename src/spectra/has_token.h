#pragma once

#include <string_view>

namespace tabulex {

// True when `word` occurs in `line` as a whole word: each side of the occurrence is a line edge
// or one of blank, comma, semicolon and colon. Trailing blanks of both texts are ignored, so the
// right edge of the line is its last non-blank character. At most 100 occurrences are examined.
bool has_token(std::string_view word, std::string_view line);

}  // namespace tabulex
