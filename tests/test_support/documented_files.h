#pragma once

// The files a run may create, replace or remove in its directory, and snapshots of a directory
// to compare before and after a run. Header-only: the fuzz targets use it as well.

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "driver/file_removal.h"

namespace tabulex::testing {

enum class FileKind { other, log, error_msg, header, column, pair, spectra };

// The kind of the file `name` for a run on the input `filnam` (as the program holds it:
// lower-cased, at most 12 characters): the log, "_error.msg", header files by the pattern the
// program removes, and the column, pair and spectra files named after the input. Anything else
// is `other`, a file no run may touch.
inline FileKind file_kind(std::string_view name, std::string_view filnam) {
  if (name == "tabulex.log") return FileKind::log;
  if (name == "_error.msg") return FileKind::error_msg;
  if (matches_pattern(name, "chn???v?.hdr")) return FileKind::header;
  const size_t dot = filnam.find('.');
  const std::string stem(filnam.substr(0, dot));
  for (std::string_view extension : {".vc0", ".ac1", ".acc", ".vel", ".dis"}) {
    if (name == stem + std::string(extension)) return FileKind::column;
  }
  const std::string throughDot(dot == std::string_view::npos ? "" : filnam.substr(0, dot + 1));
  if (name.size() == throughDot.size() + 3 && name.starts_with(throughDot)) {
    const std::string_view digits = name.substr(throughDot.size());
    bool all_digits = true;
    for (char c : digits) all_digits = all_digits && c >= '0' && c <= '9';
    if (all_digits) return FileKind::pair;
  }
  for (std::string_view spectrum : {"Sa", "Sv", "Sd", "PSV"}) {
    if (name == throughDot + std::string(spectrum)) return FileKind::spectra;
  }
  return FileKind::other;
}

// Every entry of a directory by name: the contents of a regular file, "-> target" for a
// symbolic link, "<dir>" for a directory.
using DirSnapshot = std::map<std::string, std::string>;

inline DirSnapshot snapshot(const std::filesystem::path& dir) {
  DirSnapshot files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink()) {
      files[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
    } else if (entry.is_directory()) {
      files[name] = "<dir>";
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      files[name] = text.str();
    }
  }
  return files;
}

}  // namespace tabulex::testing
