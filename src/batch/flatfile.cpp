/*
 * Joins the tables in the records' folders into one CSV text with a line per station channel.
 * flatfile_text first loads the tables of every written record, because the header must cover the
 * measure columns of all of them before the first line can be written. Only then does it go
 * through the records again, matching spectra to lines by channel number. A table that cannot be
 * read or does not fit the grid adds a message to problems and leaves its own fields blank,
 * without stopping the rest.
 */
#include "batch/flatfile.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "batch/record_tables.h"
#include "formats/csv.h"
#include "measures/measures_row.h"
#include "response/computed_spectra_file.h"
#include "support/number_text.h"

namespace tabulex {
namespace {

namespace fs = std::filesystem;

// What the flatfile takes from one record's folder.
struct RecordTables {
  // Points into the rows passed to flatfile_text, so it is valid only while that vector stays
  // unchanged.
  const CatalogueRow* row = nullptr;
  std::optional<CsvTable> measures;
  std::map<int, Ordinates> psa;  // by station channel
  Ordinates rotd50;
  std::set<int> pair;
};

// The whole text must be used up: "12" gives 12, while "12a" gives none although stoi alone would
// accept it. Empty text and numbers too large for int make stoi throw, which also ends as none.
std::optional<int> channel_number(const std::string& text) {
  try {
    size_t used = 0;
    const int value = std::stoi(text, &used);
    if (used == text.size()) return value;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

std::set<int> channels_of(const std::string& list) {
  std::set<int> channels;
  std::istringstream words(list);
  for (std::string word; words >> word;) {
    if (auto c = channel_number(word)) channels.insert(*c);
  }
  return channels;
}

// Why a curve does not fit the grid's periods; empty when it does.
std::string misfit(const Ordinates& curve, const std::vector<double>& periods) {
  // Only the counts are compared, since the curve's values are later laid under the grid's columns
  // by position. A curve of 90 values for a grid of 91 periods is refused.
  if (curve.size() == periods.size()) return {};
  return "holds " + std::to_string(curve.size()) + " periods at the damping nearest 5 %, not the " +
         "grid's " + std::to_string(periods.size());
}

void read_psa(const fs::path& path, const FlatfileGrid& grid, RecordTables& tables,
              std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    error = "cannot be read";
    return;
  }
  auto curves = psa_near_five_percent(text.str(), error);
  if (!curves) return;
  // Every channel is checked before anything is stored, so one curve that does not fit keeps out
  // the curves of all channels in the file.
  for (const auto& [channel, curve] : *curves) {
    error = misfit(curve, grid.psa);
    if (!error.empty()) return;
  }
  tables.psa = std::move(*curves);
}

void read_rotd(const fs::path& path, const FlatfileGrid& grid, RecordTables& tables,
               std::string& error) {
  auto table = read_csv_table(path, error);
  if (!table) return;
  auto curve = rotd50_near_five_percent(*table, error);
  if (!curve) return;
  error = misfit(*curve, grid.rotd);
  if (error.empty()) tables.rotd50 = std::move(*curve);
}

RecordTables tables_of(const fs::path& folder, const CatalogueRow& row, const FlatfileGrid& grid,
                       std::vector<std::string>& problems) {
  RecordTables tables;
  tables.row = &row;
  tables.pair = channels_of(row.rotdChannels);
  // Does nothing for an empty error, so it can be called after each read without a test.
  const auto note = [&](const fs::path& path, const std::string& error) {
    if (!error.empty()) {
      problems.push_back("*Left out of the flatfile: " + path.string() + " " + error);
    }
  };
  std::string error;
  if (const fs::path path = table_in(folder, ".measures.csv"); !path.empty()) {
    tables.measures = read_csv_table(path, error);
    note(path, error);
  }
  // With no periods in the grid there are no columns to fill, so the file is not even opened and
  // cannot raise a problem.
  if (const fs::path path = table_in(folder, ".PSA"); !path.empty() && !grid.psa.empty()) {
    error.clear();
    read_psa(path, grid, tables, error);
    note(path, error);
  }
  const fs::path rotd = table_in(folder, ".rotd.csv");
  // The curve belongs to a pair of channels; when the catalogue names none there is no line to put
  // it on.
  if (!rotd.empty() && !grid.rotd.empty() && !tables.pair.empty()) {
    error.clear();
    read_rotd(rotd, grid, tables, error);
    note(rotd, error);
  }
  return tables;
}

void add_names(std::vector<std::string>& header, const std::string& prefix,
               const std::vector<double>& periods) {
  if (periods.empty()) return;
  const int decimals = period_column_decimals(periods);
  for (double p : periods) header.push_back(prefix + fixed_text(p, decimals));
}

// Adds exactly count fields whatever the curve holds, so the columns after it stay aligned: a
// count of 3 and no curve give three empty fields.
void add_fields(std::vector<std::string>& fields, size_t count, const Ordinates* curve) {
  for (size_t k = 0; k < count; ++k) {
    fields.push_back(curve != nullptr && k < curve->size() ? (*curve)[k] : std::string());
  }
}

}  // namespace

std::string flatfile_text(const fs::path& outDir, const std::vector<CatalogueRow>& rows,
                          const FlatfileGrid& grid, std::vector<std::string>& problems) {
  std::vector<RecordTables> records;
  for (const CatalogueRow& row : rows) {
    // Records that finished with counted errors are included; failed ones are not, even if a
    // folder of theirs exists.
    const bool written =
        row.status == kConverted || row.status == kErrors || row.status == kUnchanged;
    if (written && !row.folder.empty()) {
      records.push_back(tables_of(outDir / row.folder, row, grid, problems));
    }
  }
  // The measures' own columns in their order; a table of another version may add or lack some.
  std::vector<std::string> measureColumns(kMeasureColumns.begin(), kMeasureColumns.end());
  // Names not yet known are appended in the order met, so the known columns keep their places and
  // each name appears once.
  for (const RecordTables& r : records) {
    for (const std::string& name : r.measures ? r.measures->header : std::vector<std::string>{}) {
      if (std::find(measureColumns.begin(), measureColumns.end(), name) == measureColumns.end()) {
        measureColumns.push_back(name);
      }
    }
  }
  std::vector<std::string> header = {"folder", "input", "status"};
  header.insert(header.end(), measureColumns.begin(), measureColumns.end());
  add_names(header, "psa_", grid.psa);
  add_names(header, "rotd50_", grid.rotd);

  std::string text = csv_record(header);
  // Gives the one-word rows built from the catalogue a header, so the field lookups below work the
  // same with or without a measures table.
  static const CsvTable kNamesOnly{{"station_channel"}, {}};
  for (const RecordTables& r : records) {
    std::vector<std::vector<std::string>> channelRows;
    if (r.measures) {
      channelRows = r.measures->rows;
    } else {
      // Without a measures table the catalogue still names every channel.
      std::istringstream words(r.row->stationChannels);
      for (std::string word; words >> word;) channelRows.push_back({word});
    }
    const CsvTable& table = r.measures ? *r.measures : kNamesOnly;
    // A skipped record is shown as converted, so repeating a batch does not alter this column.
    const std::string status = r.row->status == kUnchanged ? kConverted : r.row->status;
    for (const std::vector<std::string>& channelRow : channelRows) {
      std::vector<std::string> fields = {r.row->folder, r.row->input, status};
      for (const std::string& name : measureColumns)
        fields.push_back(table.field(channelRow, name));
      // A channel that is not a plain number still gets its line, but with blank spectra, as there
      // is nothing to match them by.
      const std::optional<int> channel = channel_number(table.field(channelRow, "station_channel"));
      const auto psa = channel ? r.psa.find(*channel) : r.psa.end();
      add_fields(fields, grid.psa.size(), psa != r.psa.end() ? &psa->second : nullptr);
      // The pair shares one curve, so the same values are repeated on the line of each of its
      // channels. If the curve was left out, rotd50 is empty and add_fields writes blanks.
      const bool paired = channel && r.pair.count(*channel) > 0;
      add_fields(fields, grid.rotd.size(), paired ? &r.rotd50 : nullptr);
      text += csv_record(fields);
    }
  }
  return text;
}

}  // namespace tabulex
