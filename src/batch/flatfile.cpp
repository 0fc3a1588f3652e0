#include "batch/flatfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "batch/record_tables.h"
#include "formats/csv.h"
#include "measures/measures_row.h"
#include "support/number_text.h"

namespace tabulex {
namespace {

namespace fs = std::filesystem;

// More decimals than this never tell two periods of a grid apart that fewer did not.
constexpr int kMostDecimals = 12;

// What the flatfile takes from one record's folder.
struct RecordTables {
  const CatalogueRow* row = nullptr;
  std::optional<CsvTable> measures;
  std::map<int, Ordinates> psa;  // by station channel
  Ordinates rotd50;
  std::set<int> pair;
};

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

void read_psa(const fs::path& path, RecordTables& tables, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    error = "cannot be read";
    return;
  }
  if (auto curves = psa_near_five_percent(text.str(), error)) tables.psa = std::move(*curves);
}

void read_rotd(const fs::path& path, RecordTables& tables, std::string& error) {
  if (auto table = read_csv_table(path, error)) {
    if (auto curve = rotd50_near_five_percent(*table, error)) tables.rotd50 = std::move(*curve);
  }
}

RecordTables tables_of(const fs::path& folder, const CatalogueRow& row,
                       std::vector<std::string>& problems) {
  RecordTables tables;
  tables.row = &row;
  tables.pair = channels_of(row.rotdChannels);
  const auto note = [&](const fs::path& path, const std::string& error) {
    if (!error.empty())
      problems.push_back("*Left out of the flatfile: " + path.string() + " " + error);
  };
  std::string error;
  if (const fs::path path = table_in(folder, ".measures.csv"); !path.empty()) {
    tables.measures = read_csv_table(path, error);
    note(path, error);
  }
  if (const fs::path path = table_in(folder, ".PSA"); !path.empty()) {
    error.clear();
    read_psa(path, tables, error);
    note(path, error);
  }
  if (const fs::path path = table_in(folder, ".rotd.csv"); !path.empty() && !tables.pair.empty()) {
    error.clear();
    read_rotd(path, tables, error);
    note(path, error);
  }
  return tables;
}

// The fewest decimals that write every period as itself (to a part in 10^9), so that the
// columns tell them apart and name each truly: periods 0.1 and 1 are "0.1" and "1.0".
int decimals_apart(const std::set<double>& periods) {
  constexpr double kSameValue = 1e-9;
  int decimals = 0;
  const auto written = [](double p, int d) {
    const std::string text = fixed_text(p, d);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  };
  for (double p : periods) {
    while (decimals < kMostDecimals &&
           std::abs(written(p, decimals) - p) > kSameValue * std::abs(p)) {
      ++decimals;
    }
  }
  return decimals;
}

std::vector<std::string> period_columns(const std::string& prefix,
                                        const std::set<double>& periods) {
  std::vector<std::string> names;
  const int decimals = decimals_apart(periods);
  for (double p : periods) names.push_back(prefix + fixed_text(p, decimals));
  return names;
}

void add_fields(std::vector<std::string>& fields, const std::set<double>& periods,
                const Ordinates* curve) {
  for (double p : periods) {
    const auto found = curve ? curve->find(p) : Ordinates::const_iterator{};
    fields.push_back(curve && found != curve->end() ? found->second : std::string());
  }
}

}  // namespace

std::string flatfile_text(const fs::path& outDir, const std::vector<CatalogueRow>& rows,
                          std::vector<std::string>& problems) {
  std::vector<RecordTables> records;
  for (const CatalogueRow& row : rows) {
    const bool written =
        row.status == kConverted || row.status == kErrors || row.status == kUnchanged;
    if (written && !row.folder.empty()) {
      records.push_back(tables_of(outDir / row.folder, row, problems));
    }
  }
  // The measures' own columns in their order; a table of another version may add or lack some.
  std::vector<std::string> measureColumns(kMeasureColumns.begin(), kMeasureColumns.end());
  std::set<double> psaPeriods, rotdPeriods;
  for (const RecordTables& r : records) {
    for (const std::string& name : r.measures ? r.measures->header : std::vector<std::string>{}) {
      if (std::find(measureColumns.begin(), measureColumns.end(), name) == measureColumns.end()) {
        measureColumns.push_back(name);
      }
    }
    for (const auto& [channel, curve] : r.psa) {
      for (const auto& [period, value] : curve) psaPeriods.insert(period);
    }
    for (const auto& [period, value] : r.rotd50) rotdPeriods.insert(period);
  }
  std::vector<std::string> header = {"folder", "input", "status"};
  header.insert(header.end(), measureColumns.begin(), measureColumns.end());
  for (const std::string& name : period_columns("psa_", psaPeriods)) header.push_back(name);
  for (const std::string& name : period_columns("rotd50_", rotdPeriods)) header.push_back(name);

  std::string text = csv_record(header);
  for (const RecordTables& r : records) {
    std::vector<std::vector<std::string>> channelRows;
    if (r.measures) {
      channelRows = r.measures->rows;
    } else {
      // Without a measures table the catalogue still names every channel.
      std::istringstream words(r.row->stationChannels);
      for (std::string word; words >> word;) channelRows.push_back({word});
    }
    static const CsvTable kNamesOnly{{"station_channel"}, {}};
    const CsvTable& table = r.measures ? *r.measures : kNamesOnly;
    for (const std::vector<std::string>& channelRow : channelRows) {
      const std::string status = r.row->status == kUnchanged ? kConverted : r.row->status;
      std::vector<std::string> fields = {r.row->folder, r.row->input, status};
      for (const std::string& name : measureColumns)
        fields.push_back(table.field(channelRow, name));
      const std::optional<int> channel = channel_number(table.field(channelRow, "station_channel"));
      const auto psa = channel ? r.psa.find(*channel) : r.psa.end();
      add_fields(fields, psaPeriods, psa != r.psa.end() ? &psa->second : nullptr);
      const bool paired = channel && r.pair.count(*channel) > 0;
      add_fields(fields, rotdPeriods, paired ? &r.rotd50 : nullptr);
      text += csv_record(fields);
    }
  }
  return text;
}

}  // namespace tabulex
