#pragma once

// One run of the built tabulex in a scratch directory of its own, and the plain text helpers
// that the end-to-end expectations are written with.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "test_support/run_binary.h"
#include "test_support/scratch_dir.h"

namespace tabulex::testing {

// The screen shows at most this many characters of a message; the log keeps it whole.
inline constexpr size_t kScreenWidth = 79;

// Lines joined, each ended by a line end.
inline std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The text cut or blank-padded to exactly `width` characters.
inline std::string fit_to(std::string_view text, size_t width) {
  std::string result(text.substr(0, std::min(width, text.size())));
  result.resize(width, ' ');
  return result;
}

// The text right-aligned in `width` characters (never cut).
inline std::string right_in(std::string_view text, size_t width) {
  std::string result(text);
  if (result.size() < width) result.insert(0, width - result.size(), ' ');
  return result;
}

inline std::string without_trailing_blanks(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

inline std::string without_leading_blanks(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string() : std::string(text.substr(start));
}

// A number in three digits with leading zeros, as channel numbers stand in names and headings.
inline std::string three(int value) {
  std::string text = std::to_string(value);
  return std::string(text.size() < 3 ? 3 - text.size() : 0, '0') + text;
}

// A message as the log keeps it: trailing blanks do not count, and an empty one is one blank.
inline std::string logged(std::string_view message) {
  std::string text = without_trailing_blanks(message);
  return text.empty() ? " " : text;
}

// The log lines as the screen shows them.
inline std::string on_screen(const std::vector<std::string>& logLines) {
  std::string text;
  for (const std::string& line : logLines) text += line.substr(0, kScreenWidth) + "\n";
  return text;
}

// Line `n` (from 0) of a text, without its line end; empty past the end.
inline std::string line_of(const std::string& text, size_t n) {
  size_t start = 0;
  for (size_t i = 0; i < n; ++i) {
    start = text.find('\n', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  const size_t end = text.find('\n', start);
  return start >= text.size() ? std::string() : text.substr(start, end - start);
}

// The data rows of a column file below its heading, each split at blanks as pandas splits them.
inline std::vector<std::vector<std::string>> rows_of(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    auto& row = rows.emplace_back();
    for (std::string word; words >> word;) row.push_back(word);
  }
  return rows;
}

// The line that opens every log: the command line, every argument whole, with the version in
// columns 68 to 79, or one blank after a command line that reaches column 68.
inline std::string command_line_log(const std::vector<std::string>& args) {
  std::string line = "tabulex";
  for (const std::string& arg : args) line += " " + arg;
  line = line.size() <= 67 ? fit_to(line, 67) : line + " ";
  return line + "(v6.4, 3/19)";
}

class E2eRun {
 public:
  // Runs tabulex with `args` in the scratch directory, `input` on standard input.
  const BinaryResult& run(const std::vector<std::string>& args, const std::string& input = "",
                          int seconds = 20) {
    result = run_tabulex(args, input, seconds);
    return result;
  }

  // The names in the scratch directory, sorted.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string file(const std::string& name) const { return read_file(dir.path() / name); }

  ScratchDir dir;
  BinaryResult result;
};

// Names sorted, for comparison with E2eRun::files().
inline std::vector<std::string> sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tabulex::testing
