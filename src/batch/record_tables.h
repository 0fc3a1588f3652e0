#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tabulex {

// A CSV file of a record's folder, read whole: its header row and the rows below it.
struct CsvTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;

  // The field of `row` under the column `name`; empty when the table or the row has none.
  std::string field(const std::vector<std::string>& row, std::string_view name) const;
};

// The values of one curve as the file writes them, in the file's order of periods (the grid's).
using Ordinates = std::vector<std::string>;

// The file in `folder` whose name ends with `ending` (".measures.csv"); empty when none. A
// record's folder holds one conversion, so it holds one such file at most.
std::filesystem::path table_in(const std::filesystem::path& folder, std::string_view ending);

// The table in the file; none, with `error` saying why, when it cannot be read or is no CSV.
std::optional<CsvTable> read_csv_table(const std::filesystem::path& path, std::string& error);

// The largest `pga` of a measures table as written, and the `station_channel` of its row; both
// empty when no row has one.
std::pair<std::string, std::string> largest_pga(const CsvTable& measures);

// The columns of a computed PSA file (the period, then headings "Psa05%Ch01") at the damping
// nearest 5 %, by station channel; none, with `error` set, when the text is no such file.
std::optional<std::map<int, Ordinates>> psa_near_five_percent(std::string_view text,
                                                              std::string& error);

// The `rotd50_psa` column of a RotD table at the damping nearest 0.05; none, with `error` set,
// when the table lacks its columns or a period is no number.
std::optional<Ordinates> rotd50_near_five_percent(const CsvTable& rotd, std::string& error);

}  // namespace tabulex
