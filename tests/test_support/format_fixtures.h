#pragma once

// The small files of other programs' formats under tests/fixtures/formats, and the edits that
// turn one into the variant a test needs.

#include <cstddef>
#include <string>
#include <string_view>

#include "test_support/scratch_dir.h"

namespace tabulex::testing {

inline std::string format_fixture(std::string_view name) {
  return read_file(std::string(TABULEX_SOURCE_DIR) + "/tests/fixtures/formats/" +
                   std::string(name));
}

// The offset of line `number` (from 1) in `text`; the text's size past its last line.
inline size_t line_start(const std::string& text, size_t number) {
  size_t at = 0;
  for (size_t n = 1; n < number && at < text.size(); ++n) {
    const size_t end = text.find('\n', at);
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return at;
}

// The text with line `number` replaced by `line` (several lines when it holds LFs).
inline std::string with_line(std::string text, size_t number, std::string_view line) {
  const size_t begin = line_start(text, number);
  const size_t end = text.find('\n', begin);
  text.replace(begin, (end == std::string::npos ? text.size() : end) - begin, line);
  return text;
}

// The text with line `number` taken out.
inline std::string without_line(std::string text, size_t number) {
  const size_t begin = line_start(text, number);
  text.erase(begin, line_start(text, number + 1) - begin);
  return text;
}

// Line `number` of the text, without its LF (numbered as line_start numbers them).
inline std::string numbered_line(const std::string& text, size_t number) {
  const size_t begin = line_start(text, number);
  return text.substr(begin, text.find('\n', begin) - begin);
}

// The text with CR LF line ends.
inline std::string with_crlf(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

}  // namespace tabulex::testing
