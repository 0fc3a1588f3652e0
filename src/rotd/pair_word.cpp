/*
 * Finds the word that names two channels and reads its two numbers. A good word replaces the
 * result of an earlier one, while a bad one stops the scan at once with an error and no pair.
 */
#include "rotd/pair_word.h"

#include <charconv>
#include <string_view>

#include "support/text_util.h"

namespace tabulex::rotd {
namespace {

constexpr std::string_view kWord = "rotd=";

// A station channel number filling the whole text; none otherwise.
std::optional<int> channel_number(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text such as "12a" stops before the end and a number too large for int sets `ec`; both are
  // refused, as are zero and negatives.
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size() || value < 1) {
    return std::nullopt;
  }
  return value;
}

// The word's refusal: "*rotd=VALUE WHY". Built by appending, which every compiler's warnings
// take as it is.
std::string word_refusal(std::string_view value, const std::string& why) {
  std::string line = "*";
  line.append(kWord).append(value).append(" ").append(why);
  return line;
}

}  // namespace

std::optional<std::array<int, 2>> pair_from_words(const std::vector<std::string>& args,
                                                  std::string& error) {
  error.clear();
  std::optional<std::array<int, 2>> named;
  for (const std::string& arg : args) {
    // The lower-cased copy serves only for the match. The value is cut from the original argument,
    // which lives on while the view is used.
    if (!lower(arg).starts_with(kWord)) continue;
    const std::string_view value = std::string_view(arg).substr(kWord.size());
    const size_t comma = value.find(',');
    // Without a comma this takes the whole value and `b` stays empty, so "3" is refused. With
    // "3,4,5" the second part is "4,5", which is no number.
    const std::optional<int> a = channel_number(value.substr(0, comma));
    const std::optional<int> b =
        comma == std::string_view::npos ? std::nullopt : channel_number(value.substr(comma + 1));
    if (!a || !b) {
      error = word_refusal(value, "takes two station channel numbers A,B, whole numbers from 1");
      return std::nullopt;
    }
    if (*a == *b) {
      error = word_refusal(value, "names channel " + std::to_string(*a) + " twice");
      return std::nullopt;
    }
    named = std::array{*a, *b};
  }
  return named;
}

}  // namespace tabulex::rotd
