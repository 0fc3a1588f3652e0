#pragma once

// A small reader of CSV by RFC 4180, for tests that check what was written by parsing it: fields
// separated by commas, records ended by CR LF, a quoted field may hold commas, CR LF and doubled
// quotes. Anything else (a bare LF, a quote inside an unquoted field, text after a closing
// quote) is a format error.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tabulex::testing {

using CsvTable = std::vector<std::vector<std::string>>;

inline CsvTable parse_csv(std::string_view text) {
  CsvTable table;
  std::vector<std::string> record;
  std::string field;
  size_t i = 0;
  auto fail = [&](const char* what) {
    throw std::runtime_error(std::string(what) + " at byte " + std::to_string(i));
  };
  while (i < text.size()) {
    if (text[i] == '"') {
      for (++i;; ++i) {
        if (i >= text.size()) fail("unclosed quote");
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            ++i;
          } else {
            ++i;
            break;
          }
        } else {
          field += text[i];
        }
      }
    } else {
      while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
        if (text[i] == '"') fail("quote inside an unquoted field");
        field += text[i++];
      }
    }
    if (i >= text.size()) fail("last record without CR LF");
    if (text[i] == ',') {
      record.push_back(std::move(field));
      field.clear();
      ++i;
    } else if (text.substr(i, 2) == "\r\n") {
      record.push_back(std::move(field));
      field.clear();
      table.push_back(std::move(record));
      record.clear();
      i += 2;
    } else {
      fail("record not ended by CR LF");
    }
  }
  return table;
}

}  // namespace tabulex::testing
