#include "batch/index_page.h"

#include <fstream>
#include <string_view>
#include <system_error>

#include "report/batch_index.h"

namespace tabulex {
namespace {

// A record's own page is the HTML file among its outputs. The outputs are listed with blanks
// between them and a name may hold blanks too, so the name is the one, among the words before
// ".html", that is a file of the record's folder.
std::string page_of(const std::filesystem::path& outDir, const CatalogueRow& row) {
  if (row.folder.empty()) return {};
  const std::string& outputs = row.outputs;
  constexpr std::string_view kPage = ".html";
  for (size_t found = outputs.find(kPage); found != std::string::npos;
       found = outputs.find(kPage, found + 1)) {
    const size_t end = found + kPage.size();
    if (end != outputs.size() && outputs[end] != ' ') continue;
    for (size_t start = 0; start < found; start = outputs.find(' ', start) + 1) {
      const std::string name = outputs.substr(start, end - start);
      std::error_code ec;
      if (std::filesystem::is_regular_file(outDir / row.folder / name, ec)) {
        return row.folder + "/" + name;
      }
      if (outputs.find(' ', start) >= found) break;
    }
  }
  return {};
}

}  // namespace

std::string write_index_page(const std::filesystem::path& path,
                             const std::vector<CatalogueRow>& rows) {
  using Attention = report::IndexEntry::Attention;
  std::vector<report::IndexEntry> entries;
  std::vector<std::pair<std::string, size_t>> counts;
  for (const char* status : {kConverted, kErrors, kFailed, kUnchanged, kNotRecord}) {
    counts.emplace_back(status, 0);
  }
  for (const CatalogueRow& row : rows) {
    report::IndexEntry e{row.input,   row.folder,    row.status,   page_of(path.parent_path(), row),
                         row.message, row.station,   row.channels, row.stationChannels,
                         row.pgaMax,  row.pgaChannel};
    e.attention = row.status == kFailed   ? Attention::failed
                  : row.status == kErrors ? Attention::errors
                                          : Attention::none;
    e.record = row.status != kNotRecord;
    entries.push_back(std::move(e));
    for (auto& [status, count] : counts) count += status == row.status;
  }
  std::ofstream out(path, std::ios::binary);
  out << report::batch_index_html(entries, counts);
  out.close();
  return out ? std::string() : "cannot write " + path.string();
}

}  // namespace tabulex
