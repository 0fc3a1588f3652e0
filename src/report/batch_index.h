#pragma once

#include <string>
#include <vector>

namespace tabulex::report {

// One record of a batch: its input as given, the folder of its outputs and its page (relative
// links from the index; an empty page means none was written) and its status in words.
struct IndexEntry {
  std::string input, folder, status, page;
};

// The batch's index page: one self-contained HTML document with a row per record, in the order
// given, linking its folder and its page. Every text is escaped; links are escaped as URLs.
std::string batch_index_html(const std::vector<IndexEntry>& entries);

}  // namespace tabulex::report
