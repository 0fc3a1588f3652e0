#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tabulex {

// Small text helpers the readers of other programs' formats share.

// Where `word` first occurs in `text`, letter case ignored (A-Z only); npos when nowhere.
size_t find_no_case(std::string_view text, std::string_view word, size_t from = 0);

inline bool contains_no_case(std::string_view text, std::string_view word) {
  return find_no_case(text, word) != std::string_view::npos;
}

// True when `text` begins with `word`, letter case ignored.
inline bool starts_no_case(std::string_view text, std::string_view word) {
  return text.size() >= word.size() && find_no_case(text.substr(0, word.size()), word) == 0;
}

// The one-line message of a file that breaks its format's layout:
// "*quake.AT2, line 4: expected the count of values after NPTS".
std::string layout_message(std::string_view input, size_t line, std::string_view expected);

// The one-line message of a departure from the layout that the reader tolerates:
// "*quake.v2c, line 90: no end-of-data line after 1000 values; read without it".
std::string tolerated_message(std::string_view input, size_t line, std::string_view what);

// Line `number` (from 1) of `head`, without its line end; false when the head does not reach
// the end of that line (the head may stop inside it).
bool head_line(std::string_view head, size_t number, std::string_view& line);

}  // namespace tabulex
