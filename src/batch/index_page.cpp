#include "batch/index_page.h"

#include <fstream>

#if __has_include("report/batch_index.h")
#include "report/batch_index.h"
#define TABULEX_HAS_BATCH_INDEX 1
#endif

namespace tabulex {
namespace {

#ifdef TABULEX_HAS_BATCH_INDEX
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
#endif

}  // namespace

std::string write_index_page(const std::filesystem::path& path,
                             const std::vector<CatalogueRow>& rows) {
#ifdef TABULEX_HAS_BATCH_INDEX
  std::vector<IndexEntry> entries;
  for (const CatalogueRow& row : rows) {
    entries.push_back({row.input, row.folder, row.status, page_of(row)});
  }
  std::ofstream out(path, std::ios::binary);
  out << batch_index_html(entries);
  out.close();
  return out ? std::string() : "cannot write " + path.string();
#else
  // The report module is not part of this build: no page to write.
  (void)path;
  (void)rows;
  return {};
#endif
}

}  // namespace tabulex
