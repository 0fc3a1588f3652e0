/*
 * Works on text padded with blanks and derives output names from file names. Only the space
 * character counts as a blank, so tabs and line ends stay. The trimming functions and base_name
 * return views into the caller's text, which must outlive them; the others build new strings.
 * Output names come from a chain: trim_right, base_name, stem_before_dot, prefix_through_dot.
 */
#include "support/text_util.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace tabulex {

std::string_view trim_right(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string_view trimmed(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  // Empty or all-blank text leaves start at npos, and substr would throw on it.
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += separator;
    text += parts[i];
  }
  return text;
}

std::string fit(std::string_view text, size_t width) {
  std::string result(text.substr(0, width));
  result.resize(width, ' ');
  return result;
}

std::string padded(std::string_view text, size_t width) {
  std::string result(text);
  if (result.size() < width) result.resize(width, ' ');
  return result;
}

std::string right(long long value, int width) {
  // The longest long long, -9223372036854775808, takes 20 characters, so to_chars cannot run out
  // of room and ec needs no check.
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  std::string text(digits, end);
  // The signed comparison makes a zero or negative width add nothing.
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string three_digits(int value) {
  std::string text = right(value, 3);
  for (char& c : text) {
    if (c == ' ') c = '0';
  }
  return text;
}

std::string system_words(int number) { return " (" + std::string(std::strerror(number)) + ")"; }

std::string_view base_name(std::string_view filnam) {
  std::string_view name = trim_right(filnam);
  size_t slash = name.find_last_of('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

std::string stem_before_dot(std::string_view filnam) {
  // Leading dots are skipped, so ".hidden.v2" gives "hidden" and its outputs are never hidden.
  std::string_view name = base_name(filnam);
  // For an empty name or one of dots only, the search gives npos; min turns that into removing the
  // whole name, since removing more than its size is undefined.
  name.remove_prefix(std::min(name.find_first_not_of('.'), name.size()));
  std::string stem(name.substr(0, name.find('.')));
  for (char& c : stem) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return stem;
}

std::string prefix_through_dot(std::string_view filnam) { return stem_before_dot(filnam) + "."; }

}  // namespace tabulex
