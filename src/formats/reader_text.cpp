/*
 * Searches text without regard to A-Z letter case, builds the readers' one-line messages and cuts
 * single lines out of a file's head.
 */
#include "formats/reader_text.h"

namespace tabulex {
namespace {

char upper_letter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

size_t find_no_case(std::string_view text, std::string_view word, size_t from) {
  if (word.size() > text.size()) return std::string_view::npos;
  // An empty word matches at once, at `from`, if that is not past the end.
  for (size_t i = from; i + word.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < word.size() && upper_letter(text[i + k]) == upper_letter(word[k])) ++k;
    if (k == word.size()) return i;
  }
  return std::string_view::npos;
}

std::string tolerated_message(std::string_view input, size_t line, std::string_view what) {
  std::string message = "*";
  message.append(input).append(", line ").append(std::to_string(line)).append(": ").append(what);
  return message;
}

std::string layout_message(std::string_view input, size_t line, std::string_view expected) {
  return tolerated_message(input, line, "expected " + std::string(expected));
}

bool head_line(std::string_view head, size_t number, std::string_view& line) {
  size_t begin = 0;
  // Each pass steps over one LF, so `begin` ends at the start of line `number`; 0 is taken as 1.
  for (size_t i = 1; i < number; ++i) {
    const size_t end = head.find('\n', begin);
    if (end == std::string_view::npos) return false;
    begin = end + 1;
  }
  const size_t end = head.find('\n', begin);
  // A last line without LF is refused even if it has characters, and `line` keeps its old value.
  if (end == std::string_view::npos) return false;
  line = head.substr(begin, end - begin);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return true;
}

}  // namespace tabulex
