#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tabulex {

// True for the digits 0-9 only, whatever the locale.
inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
// True for '+' and '-'.
inline bool is_sign(char c) { return c == '+' || c == '-'; }

// The text without its trailing blanks.
std::string_view trim_right(std::string_view text);
// The text without its leading and trailing blanks.
std::string_view trimmed(std::string_view text);
// A copy of the text with the letters A-Z lower-cased, whatever the locale.
std::string lower(std::string_view text);
// The parts one after another, a `separator` between each two.
std::string joined(const std::vector<std::string>& parts, std::string_view separator = " ");
// The text cut or blank-padded to exactly `width` characters.
std::string fit(std::string_view text, size_t width);
// The text blank-padded to at least `width` characters; a longer text stays whole.
std::string padded(std::string_view text, size_t width);
// `value` right-justified in `width` characters (longer numbers are not cut).
std::string right(long long value, int width);
// `value` in exactly three digits with leading zeros, as channel numbers appear in file names.
std::string three_digits(int value);

// " (words)": the system's own words for the error number `number`, as strerror gives them.
std::string system_words(int number);

// The last path component of a file name ("./abc.v2" gives "abc.v2"), without trailing blanks:
// every output file is named after it and lands in the run's directory.
std::string_view base_name(std::string_view filnam);
// The stem of every output name: the part of base_name(filnam) before its first ".", the whole
// of it when it has none, letters A-Z lower-cased, never cut ("dir/QUAKE.V2" gives "quake",
// "quake" gives "quake"); leading dots are skipped (".hidden.v2" gives "hidden").
std::string stem_before_dot(std::string_view filnam);
// stem_before_dot(filnam) and a ".": pair files and spectra files append their own ending to it.
std::string prefix_through_dot(std::string_view filnam);

}  // namespace tabulex
