#pragma once

#include <cstddef>
#include <string_view>

namespace tabulex {

// The lines of a whole file's text, one after another, each without its LF and a CR before it,
// so LF and CR LF files read alike. Lines are views into the text: nothing is copied.
class TextLines {
 public:
  explicit TextLines(std::string_view text) : text_(text) {}

  // The next line and true; false at the end of the text (a last line without LF still counts).
  bool next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos_ = end + 1;
    ++number_;
    return true;
  }

  // The next line without taking it; false at the end.
  bool peek(std::string_view& line) const {
    TextLines copy = *this;
    return copy.next(line);
  }

  // The number (from 1) of the line `next` gave last; 0 before the first.
  size_t number() const { return number_; }
  bool at_end() const { return pos_ >= text_.size(); }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  size_t number_ = 0;
};

// The blank-separated words of a line, one after another.
class LineTokens {
 public:
  explicit LineTokens(std::string_view line) : line_(line) {}

  bool next(std::string_view& token) {
    while (pos_ < line_.size() && is_blank(line_[pos_])) ++pos_;
    if (pos_ == line_.size()) return false;
    const size_t begin = pos_;
    while (pos_ < line_.size() && !is_blank(line_[pos_])) ++pos_;
    token = line_.substr(begin, pos_ - begin);
    return true;
  }

 private:
  static bool is_blank(char c) { return c == ' ' || c == '\t'; }
  std::string_view line_;
  size_t pos_ = 0;
};

}  // namespace tabulex
