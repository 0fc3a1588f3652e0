#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tabulex {

// The first `most` bytes of what the file at `path` holds: of a gzip stream (one member or
// several) its decompressed text, as the conversion reads it. None when the file cannot be
// opened or read, or its gzip stream is damaged before `most` bytes: its conversion says why.
std::optional<std::string> file_start(const std::string& path, size_t most);

}  // namespace tabulex
