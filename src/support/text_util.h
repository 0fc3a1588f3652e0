#pragma once

#include <string>
#include <string_view>

namespace tabulex {

// The text without its trailing blanks.
std::string_view trim_right(std::string_view text);
// The text cut or blank-padded to exactly `width` characters.
std::string fit(std::string_view text, size_t width);
// `value` right-justified in `width` characters (longer numbers are not cut).
std::string right(long long value, int width);
// `value` in exactly three digits with leading zeros, as channel numbers appear in file names.
std::string three_digits(int value);

}  // namespace tabulex
