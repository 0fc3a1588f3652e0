/*
 * Reads back the tables that a conversion wrote and picks from them the largest PGA and the
 * spectral curves at the damping nearest 5 %. Numbers are parsed only to check, compare and
 * select; the results keep the text of the file, so no digit changes on the way. Whole files go
 * through read_csv_table into a CsvTable, whose fields are then found by column name, while the
 * PSA text is split into lines and words here. The readers report a failure as an empty optional
 * with a phrase in `error`, worded to follow a file's name.
 */
#include "batch/record_tables.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "formats/csv.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

namespace fs = std::filesystem;

// The damping the tables are read at, as a fraction of critical.
constexpr double kFivePercent = 0.05;

// The whole text must be one number once its blanks are trimmed: from_chars stops at the first
// character it cannot use, so "5%" leaves `end` short and gives none.
std::optional<double> number_of(std::string_view text) {
  text = trimmed(text);
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The words are views into `line` and last only as long as the text behind it.
std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while ((at = line.find_first_not_of(" \t\r", at)) != std::string_view::npos) {
    const size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// A heading "Psa05%Ch01" or "Psa02.5%Ch12": the damping as a fraction and the station channel.
std::optional<std::pair<double, int>> psa_heading(std::string_view word) {
  constexpr std::string_view kKind = "Psa";
  const size_t percent = word.find("%Ch");
  if (!word.starts_with(kKind) || percent == std::string_view::npos) return std::nullopt;
  // "Psa" and "%Ch" cannot overlap, so the length is never negative. For "Psa02.5%Ch12" the parts
  // are "02.5" and "12", giving the damping 0.025 and channel 12.
  const auto damping = number_of(word.substr(kKind.size(), percent - kKind.size()));
  const auto channel = number_of(word.substr(percent + 3));
  if (!damping || !channel || *channel != std::floor(*channel)) return std::nullopt;
  return std::pair{*damping / 100, static_cast<int>(*channel)};
}

// Of the dampings given, the one nearest 5 % (the lower of two as near).
double nearest_five_percent(const std::vector<double>& dampings) {
  // Needs at least one damping; both callers check for that first. Of 0.02, 0.05 and 0.1 it takes
  // 0.05; of 0 and 0.1, equally far away, it takes 0.
  double best = dampings.front();
  for (double d : dampings) {
    const double off = std::abs(d - kFivePercent), bestOff = std::abs(best - kFivePercent);
    if (off < bestOff || (off == bestOff && d < best)) best = d;
  }
  return best;
}

}  // namespace

std::string CsvTable::field(const std::vector<std::string>& row, std::string_view name) const {
  // Bounded by the row as well as the header, so a row cut short gives an empty field. The first
  // of two columns with one name wins.
  for (size_t c = 0; c < header.size() && c < row.size(); ++c) {
    if (header[c] == name) return row[c];
  }
  return {};
}

fs::path table_in(const fs::path& folder, std::string_view ending) {
  std::error_code ec;
  // With `ec` given, a folder that cannot be opened yields an empty range instead of an exception,
  // and the result is an empty path.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    if (entry.path().filename().string().ends_with(ending)) return entry.path();
  }
  return {};
}

std::optional<CsvTable> read_csv_table(const fs::path& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    error = "cannot be read";
    return std::nullopt;
  }
  auto records = csv_records(text.str());
  if (!records || records->empty()) {
    error = "is no CSV table";
    return std::nullopt;
  }
  CsvTable table;
  table.header = std::move(records->front());
  // The header row has been moved from already, so the data rows start at the second record.
  table.rows.assign(std::make_move_iterator(records->begin() + 1),
                    std::make_move_iterator(records->end()));
  return table;
}

std::pair<std::string, std::string> largest_pga(const CsvTable& measures) {
  std::pair<std::string, std::string> largest;
  // Starts below zero so that a PGA of 0 still counts. The comparison is strict, so the first of
  // equal values keeps its place, and a row whose field is no number is passed over.
  double most = -1;
  for (const std::vector<std::string>& row : measures.rows) {
    const std::string pga = measures.field(row, "pga");
    const auto value = number_of(pga);
    if (value && *value > most) {
      most = *value;
      largest = {pga, measures.field(row, "station_channel")};
    }
  }
  return largest;
}

std::optional<std::map<int, Ordinates>> psa_near_five_percent(std::string_view text,
                                                              std::string& error) {
  std::vector<std::string_view> lines;
  for (size_t at = 0; at < text.size();) {
    // A last line without a line end runs to the end of the text; a line end at the very end adds
    // no empty line.
    const size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  const std::vector<std::string_view> heading =
      lines.empty() ? std::vector<std::string_view>{} : words_of(lines.front());
  std::vector<std::optional<std::pair<double, int>>> columns;
  std::vector<double> dampings;
  for (size_t c = 1; c < heading.size(); ++c) {
    // A heading of another kind keeps an empty place, so columns[c] always stands for heading[c +
    // 1], the period being word 0.
    columns.push_back(psa_heading(heading[c]));
    if (columns.back()) dampings.push_back(columns.back()->first);
  }
  // The check for no dampings must come before nearest_five_percent, which reads the first one.
  if (heading.empty() || heading.front() != "Prd" || dampings.empty()) {
    error = "has no heading of PSA columns";
    return std::nullopt;
  }
  const double damping = nearest_five_percent(dampings);
  std::map<int, Ordinates> curves;
  for (size_t l = 1; l < lines.size(); ++l) {
    const std::vector<std::string_view> fields = words_of(lines[l]);
    if (fields.empty()) continue;
    // Equal counts are what make fields[c + 1] below valid for every column.
    if (!number_of(fields.front()) || fields.size() != heading.size()) {
      error = "has a line " + std::to_string(l + 1) + " that is no row of periods and values";
      return std::nullopt;
    }
    for (size_t c = 0; c < columns.size(); ++c) {
      // Exact comparison works here, as `damping` is itself one of the parsed values and not a
      // computed one.
      if (columns[c] && columns[c]->first == damping) {
        curves[columns[c]->second].emplace_back(fields[c + 1]);
      }
    }
  }
  return curves;
}

// Goes over the rows twice: the damping to select is known only once all of them have been read. A
// table with a header and no rows gives an empty curve, not an error.
std::optional<Ordinates> rotd50_near_five_percent(const CsvTable& rotd, std::string& error) {
  std::vector<double> dampings;  // of each row
  for (const std::vector<std::string>& row : rotd.rows) {
    const auto damping = number_of(rotd.field(row, "damping"));
    if (!damping || !number_of(rotd.field(row, "period"))) {
      error = "has a row without a period and damping";
      return std::nullopt;
    }
    // One entry for each row, in step with rotd.rows, as the second pass finds both by the same
    // index.
    dampings.push_back(*damping);
  }
  Ordinates curve;
  if (dampings.empty()) return curve;
  const double damping = nearest_five_percent(dampings);
  for (size_t r = 0; r < rotd.rows.size(); ++r) {
    if (dampings[r] == damping) curve.push_back(rotd.field(rotd.rows[r], "rotd50_psa"));
  }
  return curve;
}

}  // namespace tabulex
