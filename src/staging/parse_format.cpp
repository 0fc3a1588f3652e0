#include "staging/parse_format.h"

#include <charconv>

#include "support/case_conversion.h"
#include "support/nerrmsg.h"
#include "support/stop.h"
#include "support/text_util.h"

namespace tabulex {

namespace {

// The count and the width are read as integer fields of four characters.
constexpr size_t kNumberField = 4;
// The widest value field accepted. Every value of a section is staged at this width, blank-padded
// where the line is short, so a four-digit width would turn a few short lines into gigabytes.
// The count of values per line multiplies nothing and may be any number.
constexpr int kWidestValue = 99;
// The format texts fill a caller field of 10 characters; formt is shown in 12.
constexpr size_t kFormtTextWidth = 10;
constexpr size_t kFormtShownWidth = 12;

// The read-format text "(" count "a" width ")", or with no count the write-format text
// "(a" width ")", blank-padded to its field; numbers are written in full.
std::string format_text(int count, int width) {
  std::string text = "(";
  if (count > 0) text += std::to_string(count);
  text += 'a';
  text += std::to_string(width);
  text += ')';
  return padded(text, kFormtTextWidth);
}

// A non-empty text of digits only as a number; false for anything else or on overflow.
bool read_digits(std::string_view text, int& value) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!is_digit(c)) return false;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// The characters from `open` through `close` that are not the blank; empty when the ")" stands
// before the "(".
std::string compact_descriptor(std::string_view string, size_t open, size_t close) {
  std::string formt;
  if (close < open) return formt;
  for (char c : string.substr(open, close - open + 1)) {
    if (c != ' ') formt += c;
  }
  return formt;
}

// Position of the type letter: the letter decides, not the position, so an "i" anywhere wins.
size_t type_letter(std::string_view formt) {
  for (char letter : {'i', 'f', 'e'}) {
    const size_t pos = formt.find(letter);
    if (pos != std::string_view::npos) return pos;
  }
  return std::string_view::npos;
}

// The repeat count: the digits right before the type letter, of which the first four count.
// 0 when there are none.
int read_count(std::string_view formt, size_t type) {
  size_t first = type;
  while (first > 0 && is_digit(formt[first - 1])) --first;
  int count = 0;
  read_digits(formt.substr(first, type - first).substr(0, kNumberField), count);
  return count;
}

// The width text: after the type letter up to the first "." of formt, or up to its ")" when it
// has no "."; empty when that character does not stand after the type letter.
std::string_view width_text(std::string_view formt, size_t type) {
  size_t end = formt.find('.');
  if (end == std::string_view::npos) end = formt.find(')');
  if (end == std::string_view::npos || end <= type) return {};
  return formt.substr(type + 1, end - type - 1);
}

// Drops `literal` from the start of `text`; false when the text does not begin with it.
bool take(std::string_view& text, std::string_view literal) {
  if (!text.starts_with(literal)) return false;
  text.remove_prefix(literal.size());
  return true;
}

// Reads the digits at the start of `text` as a number above 0 and drops them.
bool take_number(std::string_view& text, int& value) {
  size_t digits = 0;
  while (digits < text.size() && is_digit(text[digits])) ++digits;
  if (!read_digits(text.substr(0, digits), value) || value <= 0) return false;
  text.remove_prefix(digits);
  return true;
}

}  // namespace

void parse_format(Run& run, std::string_view string, int& nperline, int& nwidthValu,
                  std::string& readFormt, std::string& writeFormt, int ktest) {
  if (ktest > 0) run.console.write_line(" >>In parse_format, string=" + std::string(string));

  const size_t open = string.find('(');
  const size_t close = string.find(')');
  if (open == std::string_view::npos || close == std::string_view::npos) {
    nerrmsg_fatal(run, "Format parens bad");
  }
  std::string formt = compact_descriptor(string, open, close);
  lower_case(formt);

  const size_t type = type_letter(formt);
  if (type == std::string_view::npos) nerrmsg_fatal(run, "Bad data format");
  const int count = read_count(formt, type);
  if (count <= 0) nerrmsg_fatal(run, "Bad data format");
  int width = 0;
  if (!read_digits(width_text(formt, type).substr(0, kNumberField), width) || width <= 0 ||
      width > kWidestValue) {
    nerrmsg_fatal(run, "Bad format width");
  }

  nperline = count;
  nwidthValu = width;
  readFormt = format_text(count, width);
  writeFormt = format_text(0, width);

  if (ktest > 0) {
    run.console.write_line(
        " <<Lv parse_format, formt,nperline,nwidthValu=" + padded(formt, kFormtShownWidth) +
        right(nperline, 5) + right(nwidthValu, 5));
    run.console.write_line("   read,writeFormt=" + readFormt + ", " + writeFormt);
  }
}

int implied_decimals(std::string_view string) {
  const size_t open = string.find('(');
  const size_t close = string.find(')');
  if (open == std::string_view::npos || close == std::string_view::npos) return 0;
  std::string formt = compact_descriptor(string, open, close);
  lower_case(formt);
  const size_t type = type_letter(formt);
  const size_t point = formt.find('.');
  if (type == std::string_view::npos || formt[type] == 'i' || point == std::string::npos) return 0;
  size_t end = point + 1;
  while (end < formt.size() && is_digit(formt[end])) ++end;
  int decimals = 0;
  read_digits(std::string_view(formt).substr(point + 1, end - point - 1), decimals);
  return decimals;
}

bool read_format_fields(std::string_view readFormt, int& count, int& width) {
  return take(readFormt, "(") && take_number(readFormt, count) && take(readFormt, "a") &&
         take_number(readFormt, width) && take(readFormt, ")") && trim_right(readFormt).empty();
}

bool write_format_width(std::string_view writeFormt, int& width) {
  return take(writeFormt, "(a") && take_number(writeFormt, width) && take(writeFormt, ")") &&
         trim_right(writeFormt).empty();
}

}  // namespace tabulex
