#include "support/file_start.h"

#include <zlib.h>

#include <memory>

namespace tabulex {

std::optional<std::string> file_start(const std::string& path, size_t most) {
  // zlib reads a file that is no gzip stream as it stands.
  const std::unique_ptr<gzFile_s, decltype(&gzclose)> gz(gzopen(path.c_str(), "rb"), gzclose);
  if (gz == nullptr) return std::nullopt;
  std::string start(most, '\0');
  size_t got = 0;
  while (got < most) {
    const int n = gzread(gz.get(), start.data() + got, static_cast<unsigned>(most - got));
    int error = Z_OK;
    gzerror(gz.get(), &error);
    if (n < 0 || error != Z_OK) return std::nullopt;  // a truncated stream ends in an error
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  start.resize(got);
  return start;
}

}  // namespace tabulex
