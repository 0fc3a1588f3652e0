#include "batch/record_sniff.h"

#include <fcntl.h>
#include <unistd.h>

#include <string_view>

#include "formats/volume_layout.h"

namespace tabulex {
namespace {

// A gzip member begins with the bytes 1f 8b.
constexpr unsigned char kGzipMagic[] = {0x1f, 0x8b};
// Enough of the first line for the longest volume word.
constexpr size_t kSniffBytes = 128;

}  // namespace

bool looks_like_record(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return true;
  char buffer[kSniffBytes];
  ssize_t got = 0;
  while (got < static_cast<ssize_t>(sizeof buffer)) {
    const ssize_t n = ::read(fd, buffer + got, sizeof buffer - got);
    if (n <= 0) break;
    got += n;
  }
  ::close(fd);
  const std::string_view start(buffer, static_cast<size_t>(got));
  if (start.size() >= 2 && static_cast<unsigned char>(start[0]) == kGzipMagic[0] &&
      static_cast<unsigned char>(start[1]) == kGzipMagic[1]) {
    return true;
  }
  return volume_of(start.substr(0, start.find('\n'))) != kUnknownVolume;
}

}  // namespace tabulex
