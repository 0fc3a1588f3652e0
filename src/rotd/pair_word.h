#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tabulex::rotd {

// The station channel numbers that the word `rotd=A,B` among `args` names, in any letter case
// (the last such word counts); none when there is no such word. When its value is no pair of two
// different whole numbers from 1, returns none and sets `error` to one line beginning with "*"
// that names the word; otherwise clears `error`.
std::optional<std::array<int, 2>> pair_from_words(const std::vector<std::string>& args,
                                                  std::string& error);

}  // namespace tabulex::rotd
