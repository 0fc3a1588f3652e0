#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tabulex {

// A place in a record's files: the file as named (the input or one of its component files), the
// file's line (from 1; one past the last when the file ended) where it is known, and the station
// channel being read (0 before its number is known).
struct ReadPlace {
  std::string file;
  std::optional<size_t> line;
  int channel = 0;

  bool operator==(const ReadPlace&) const = default;
};

}  // namespace tabulex
