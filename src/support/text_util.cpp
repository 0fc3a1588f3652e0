#include "support/text_util.h"

#include <charconv>
#include <cstring>

namespace tabulex {

std::string_view trim_right(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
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
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  std::string text(digits, end);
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
  std::string_view name = base_name(filnam);
  size_t dot = name.find('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(0, dot));
}

std::string prefix_through_dot(std::string_view filnam) {
  std::string_view name = base_name(filnam);
  size_t dot = name.find('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(0, dot + 1));
}

}  // namespace tabulex
