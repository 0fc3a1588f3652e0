#pragma once

#include <filesystem>
#include <string>

namespace tabulex {

// Writes `text` to `path` through a temporary file in the same folder and a rename, so a reader
// (or an interrupted batch) always finds a whole table. Returns an empty string on success,
// otherwise what went wrong; the temporary file is gone either way.
std::string replace_file(const std::filesystem::path& path, const std::string& text);

}  // namespace tabulex
