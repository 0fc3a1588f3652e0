#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tabulex {

// True when the file's name ends in the extension of a record the program reads, in any letter
// case, with or without ".gz" after it: such a file that holds no record is a broken download,
// not a stranger's file.
bool has_record_extension(std::string_view path);

// Why a file named as a record holds none, as a message naming it: it is empty, its first line
// begins with no volume word, or it is a gzip stream that holds nothing. `size` is the file's.
std::string no_record_message(const std::string& path, std::uintmax_t size);

}  // namespace tabulex
