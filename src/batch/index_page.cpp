#include "batch/index_page.h"

#include <fstream>

#include "report/batch_index.h"

namespace tabulex {
namespace {

// A record's own page is the one HTML file among its outputs.
std::string page_of(const CatalogueRow& row) {
  size_t start = 0;
  while (start < row.outputs.size()) {
    size_t end = row.outputs.find(' ', start);
    if (end == std::string::npos) end = row.outputs.size();
    const std::string name = row.outputs.substr(start, end - start);
    if (name.ends_with(".html")) return row.folder + "/" + name;
    start = end + 1;
  }
  return {};
}

}  // namespace

std::string write_index_page(const std::filesystem::path& path,
                             const std::vector<CatalogueRow>& rows) {
  std::vector<IndexEntry> entries;
  for (const CatalogueRow& row : rows) {
    entries.push_back({row.input, row.folder, row.status, page_of(row)});
  }
  std::ofstream out(path, std::ios::binary);
  out << batch_index_html(entries);
  out.close();
  return out ? std::string() : "cannot write " + path.string();
}

}  // namespace tabulex
