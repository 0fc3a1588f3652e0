#include "batch/record_names.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "support/stop.h"
#include "support/text_file.h"

namespace tabulex {
namespace {

// The extensions of the record files the program reads, lower-case. A reader of another format
// adds its own here.
// The program's own volumes; then the files of other programs' formats it reads: ground-motion
// database time series, the shared format's corrected copies, the Japanese networks' components
// (the borehole and surface sensors numbered 1 and 2), the European database's text files.
constexpr std::string_view kRecordExtensions[] = {
    ".v0", ".v1", ".v2", ".v3",  ".at2", ".vt2", ".dt2", ".v0c", ".v1c", ".v2c",
    ".ns", ".ew", ".ud", ".ns1", ".ew1", ".ud1", ".ns2", ".ew2", ".ud2", ".asc"};
constexpr std::string_view kGzipExtension = ".gz";

bool ends_with_folded(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() &&
         std::equal(ending.begin(), ending.end(), text.end() - ending.size(),
                    [](char want, char have) {
                      return want == std::tolower(static_cast<unsigned char>(have));
                    });
}

// True when the file reads as nothing, though it holds bytes: a gzip stream of no data.
bool reads_as_nothing(const std::string& path) {
  try {
    int status = 0;
    const std::unique_ptr<TextFile> file = TextFile::open(path, OpenMode::read, status);
    std::string_view start;
    return file != nullptr && file->peek(start) == ReadStatus::end_of_file;
  } catch (const Stop&) {
    return false;
  }
}

}  // namespace

bool has_record_extension(std::string_view path) {
  if (ends_with_folded(path, kGzipExtension)) path.remove_suffix(kGzipExtension.size());
  return std::any_of(std::begin(kRecordExtensions), std::end(kRecordExtensions),
                     [path](std::string_view ending) { return ends_with_folded(path, ending); });
}

std::string no_record_message(const std::string& path, std::uintmax_t size) {
  const std::string start = "*No record in " + path + ", named as one: ";
  if (size == 0) return start + "the file is empty";
  if (reads_as_nothing(path)) return start + "its gzip stream holds nothing";
  return start + "its first line begins with no volume word";
}

}  // namespace tabulex
