#pragma once

// A column file read as a data-frame loader splits it on runs of blanks: a heading of names,
// then rows that must each have one field per name, every field a float ("NaN" included).

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace tabulex::testing {

inline std::vector<std::string> blank_split(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> fields;
  for (std::string field; in >> field;) fields.push_back(field);
  return fields;
}

inline bool reads_as_float(const std::string& field) {
  char* end = nullptr;
  std::strtod(field.c_str(), &end);
  return !field.empty() && end == field.c_str() + field.size();
}

// Checks `text` loads whole; returns its rows' fields (the heading not among them).
inline std::vector<std::vector<std::string>> load_columns(const std::string& text,
                                                          const std::string& name) {
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  const size_t columns = blank_split(line).size();
  std::vector<std::vector<std::string>> rows;
  while (std::getline(in, line)) {
    rows.push_back(blank_split(line));
    const std::vector<std::string>& row = rows.back();
    EXPECT_EQ(row.size(), columns) << name << " row " << rows.size() << ": " << line;
    for (const std::string& field : row) {
      EXPECT_TRUE(reads_as_float(field)) << name << " row " << rows.size() << ": " << field;
    }
  }
  return rows;
}

}  // namespace tabulex::testing
