#include "batch/record_sniff.h"

#include <memory>
#include <string_view>

#include "formats/volume_layout.h"
#include "support/stop.h"
#include "support/text_file.h"

namespace tabulex {

bool looks_like_record(const std::string& path) {
  try {
    int status = 0;
    const std::unique_ptr<TextFile> file = TextFile::open(path, OpenMode::read, status);
    if (file == nullptr) return true;
    // Only the start is looked at: a long file without a line end is not read whole.
    std::string_view start;
    switch (file->peek(start)) {
      case ReadStatus::ok:
        return volume_of(start.substr(0, start.find('\n'))) != kUnknownVolume;
      case ReadStatus::end_of_file:
        return false;
      case ReadStatus::error:
        return true;
    }
  } catch (const Stop&) {
    // A gzip stream damaged before its first line: its conversion gives the reason.
    return true;
  }
  return true;
}

}  // namespace tabulex
