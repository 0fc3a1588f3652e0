/*
 * Replaces a file's contents by writing a sibling file and renaming it over the target; a failure
 * at any step removes the sibling and leaves the target as it was.
 */
#include "batch/table_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tabulex {

std::string replace_file(const std::filesystem::path& path, const std::string& text) {
  // Named after the batch's own temporaries, so the output folder stays recognisably a batch's.
  const std::filesystem::path temporary =
      path.parent_path() /
      (".tabulex-batch-" + std::to_string(getpid()) + "-" + path.filename().string());
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return std::strerror(errno);
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Kept now because fclose may change errno; fclose is checked too, since buffered bytes may
  // reach the disk only then.
  const int writeErrno = errno;
  if (std::fclose(file) != 0 || !written) {
    const std::string reason = std::strerror(written ? errno : writeErrno);
    std::remove(temporary.c_str());
    return reason;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    std::remove(temporary.c_str());
    return reason;
  }
  return {};
}

}  // namespace tabulex
