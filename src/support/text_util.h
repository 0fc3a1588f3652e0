#pragma once

#include <string>
#include <string_view>

namespace tabulex {

// The text without its trailing blanks.
std::string_view trim_right(std::string_view text);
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
// every output file is named after it and lands in the current directory.
std::string_view base_name(std::string_view filnam);
// The part of base_name(filnam) before its first "."; empty when the name has no "." (the
// column file is then named by its extension alone).
std::string stem_before_dot(std::string_view filnam);
// The part of base_name(filnam) up to and including its first "."; empty when it has none. Pair
// files and spectra files append their own ending to it.
std::string prefix_through_dot(std::string_view filnam);

}  // namespace tabulex
