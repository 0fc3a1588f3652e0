#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tabulex::report {

// One record of a batch: its input as given, the folder of its outputs and its page (relative
// links from the index; an empty page means none was written), its status in words and the
// message that goes with it, the station that recorded it, its channels ("3" and "1 2 3"), and
// its largest PGA (cm/s²) and the channel it is on, empty where unknown. `failed` and `errors`
// records are listed first, in that order. A file that holds no record (`record` false) has its
// row but is not counted among the records.
struct IndexEntry {
  std::string input, folder, status, page;
  std::string message, station, channels, stationChannels, pgaMax, pgaChannel;
  enum class Attention { failed, errors, none } attention = Attention::none;
  bool record = true;
};

// The batch's index page: one self-contained HTML document that begins with how many records
// have each status (`counts`, in the order given), then has a row per record, the failed ones
// first with their messages and then those with errors, each group in the order given,
// linking its folder and its page. The largest PGA has a column when any record has one. Every
// text is escaped; links are escaped as URLs.
std::string batch_index_html(const std::vector<IndexEntry>& entries,
                             const std::vector<std::pair<std::string, size_t>>& counts = {});

}  // namespace tabulex::report
