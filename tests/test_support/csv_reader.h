#pragma once

// A reader of CSV by RFC 4180 for tests that check what was written by parsing it, written
// apart from the program's own reader so that a fault in one is not hidden by the same fault in
// the other. Fields are separated by commas, records ended by CR LF, a quoted field may hold
// commas, CR, LF and doubled quotes. Anything else (a bare CR or LF, a quote inside an unquoted
// field, text after a closing quote, a last record without CR LF) is a format error.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tabulex::testing {

using CsvTable = std::vector<std::vector<std::string>>;

inline CsvTable parse_csv(std::string_view text) {
  // Where the reader stands: at the start of a field, inside a bare or a quoted field, just
  // after a quote inside a quoted field (the field's end or the first of a doubled quote), or
  // after the CR of a record's end.
  enum class At { kFieldStart, kBare, kQuoted, kQuoteInQuoted, kCarriageReturn };
  CsvTable table;
  std::vector<std::string> row;
  std::string cell;
  At at = At::kFieldStart;
  for (size_t pos = 0; pos < text.size(); ++pos) {
    const char c = text[pos];
    auto bad = [&](const std::string& what) {
      throw std::runtime_error("CSV: " + what + " at byte " + std::to_string(pos));
    };
    switch (at) {
      case At::kFieldStart:
      case At::kBare:
      case At::kQuoteInQuoted:
        if (c == ',') {
          row.push_back(cell);
          cell.clear();
          at = At::kFieldStart;
        } else if (c == '\r') {
          row.push_back(cell);
          cell.clear();
          at = At::kCarriageReturn;
        } else if (c == '"' && at == At::kFieldStart) {
          at = At::kQuoted;
        } else if (c == '"' && at == At::kQuoteInQuoted) {
          cell.push_back('"');
          at = At::kQuoted;
        } else if (c == '"' || c == '\n' || at == At::kQuoteInQuoted) {
          bad(std::string("unexpected character ") + (c == '\n' ? "LF" : std::string(1, c)));
        } else {
          cell.push_back(c);
          at = At::kBare;
        }
        break;
      case At::kQuoted:
        if (c == '"') {
          at = At::kQuoteInQuoted;
        } else {
          cell.push_back(c);
        }
        break;
      case At::kCarriageReturn:
        if (c != '\n') bad("CR without LF");
        table.push_back(row);
        row.clear();
        at = At::kFieldStart;
        break;
    }
  }
  if (at != At::kFieldStart || !row.empty()) {
    throw std::runtime_error("CSV: text ends inside a record");
  }
  return table;
}

}  // namespace tabulex::testing
