/*
 * Turns catalogue rows into CSV text and back. One table pairs each column name with a member of
 * CatalogueRow, and the header, the writer and the reader all go through it, so they cannot
 * disagree. Writing follows the table's order, while reading goes by the names in the file's own
 * header.
 */
#include "batch/catalogue.h"

#include <fstream>
#include <sstream>

#include "batch/table_file.h"
#include "formats/csv.h"

namespace tabulex {
namespace {

using Field = std::string CatalogueRow::*;

// The columns and the fields they hold, in the order written.
const std::vector<std::pair<std::string, Field>>& column_fields() {
  // A new column needs a member and one entry here. Renaming one makes its values in existing
  // catalogues unread, since the reader then no longer knows the old name.
  static const std::vector<std::pair<std::string, Field>> columns = {
      {"input", &CatalogueRow::input},
      {"folder", &CatalogueRow::folder},
      {"status", &CatalogueRow::status},
      {"volume", &CatalogueRow::volume},
      {"channels", &CatalogueRow::channels},
      {"station_channels", &CatalogueRow::stationChannels},
      {"points", &CatalogueRow::points},
      {"dt", &CatalogueRow::dt},
      {"outputs", &CatalogueRow::outputs},
      {"message", &CatalogueRow::message},
      {"seconds", &CatalogueRow::seconds},
      {"size", &CatalogueRow::size},
      {"mtime", &CatalogueRow::mtime},
      {"words", &CatalogueRow::words},
      {"format", &CatalogueRow::format},
      {"station", &CatalogueRow::station},
      {"pga_max", &CatalogueRow::pgaMax},
      {"pga_channel", &CatalogueRow::pgaChannel},
      {"rotd_channels", &CatalogueRow::rotdChannels},
  };
  return columns;
}

}  // namespace

const std::vector<std::string>& catalogue_columns() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const auto& [name, field] : column_fields()) list.push_back(name);
    return list;
  }();
  return names;
}

std::string catalogue_text(const std::vector<CatalogueRow>& rows) {
  std::string text = csv_record(catalogue_columns());
  std::vector<std::string> fields;
  for (const CatalogueRow& row : rows) {
    fields.clear();
    for (const auto& [name, field] : column_fields()) fields.push_back(row.*field);
    text += csv_record(fields);
  }
  return text;
}

std::map<std::string, CatalogueRow> read_catalogue(const std::filesystem::path& path) {
  std::map<std::string, CatalogueRow> rows;
  std::ifstream in(path, std::ios::binary);
  if (!in) return rows;
  std::ostringstream text;
  text << in.rdbuf();
  auto records = csv_records(text.str());
  if (!records || records->empty()) return rows;
  // Columns are found by name, so a catalogue with more or fewer columns still reads.
  const std::vector<std::string>& header = records->front();
  std::vector<Field> fields;
  for (const std::string& name : header) {
    // A column with an unknown name keeps a null pointer, which holds its position so that later
    // columns still line up; its values are skipped below.
    Field found = nullptr;
    for (const auto& [known, field] : column_fields()) {
      if (known == name) found = field;
    }
    fields.push_back(found);
  }
  for (size_t r = 1; r < records->size(); ++r) {
    CatalogueRow row;
    const std::vector<std::string>& record = (*records)[r];
    // A short record leaves its remaining fields empty, and values beyond the header are ignored.
    for (size_t c = 0; c < record.size() && c < fields.size(); ++c) {
      if (fields[c]) row.*fields[c] = record[c];
    }
    // A row without an input has no key and is dropped, so a CSV file with no input column yields
    // an empty map. For a repeated input the last row wins. The key is looked up before the
    // assignment moves the row's contents.
    if (!row.input.empty()) rows[row.input] = std::move(row);
  }
  return rows;
}

std::string write_catalogue(const std::filesystem::path& path,
                            const std::vector<CatalogueRow>& rows) {
  return replace_file(path, catalogue_text(rows));
}

}  // namespace tabulex
