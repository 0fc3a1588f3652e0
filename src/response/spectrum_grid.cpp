/*
 * Turns command words into the periods and dampings of a spectrum grid. grid_from_words() starts
 * from the default grid and lets each matching word replace one of its two lists, so a word for
 * periods leaves the dampings as they were. The parsers return a reason on refusal and nothing on
 * success, and they write to the grid only after every check has passed. Every number goes through
 * whole_text_number(), which is why stray text anywhere in a value refuses the whole word.
 */
#include "response/spectrum_grid.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "support/case_conversion.h"

namespace tabulex {
namespace {

// A decimal number filling the whole text, finite; none otherwise.
std::optional<double> whole_text_number(std::string_view text) {
  double value = 0;
  // std::from_chars takes a leading minus but no plus, so one plus is dropped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Comparing `end` with the end of the text refuses trailing characters, as in "0.5s". The finite
  // test is needed because from_chars also reads "inf" and "nan".
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    // Empty parts are kept: "1,,2" gives three parts and an empty text gives one. number_list()
    // therefore refuses doubled or trailing commas and an empty value.
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Numbers separated by commas; none when one of them is no number.
std::optional<std::vector<double>> number_list(std::string_view text) {
  std::vector<double> values;
  for (std::string_view part : split(text, ',')) {
    const std::optional<double> value = whole_text_number(part);
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  return values;
}

// Why `value` chooses no periods, or nothing; fills `periods` when it does.
std::optional<std::string> parse_periods(std::string_view value, std::vector<double>& periods) {
  const std::vector<std::string_view> range = split(value, ':');
  if (range.size() == 3) {
    const std::optional<double> first = whole_text_number(range[0]),
                                last = whole_text_number(range[1]);
    const std::optional<double> count = whole_text_number(range[2]);
    if (!first || !last || !count) return "takes FIRST:LAST:COUNT, three numbers";
    if (!(*first > 0) || !(*last > *first)) return "needs 0 < FIRST < LAST";
    if (*count != std::floor(*count) || *count < 2) return "needs a whole COUNT of 2 or more";
    if (*count > double(kMostPeriods)) return "gives more than 1000 periods";
    // The count is already known to be whole and from 2 to kMostPeriods, so the cast loses nothing
    // and n - 1 below is never zero.
    const int n = int(*count);
    periods.clear();
    for (int i = 0; i < n; ++i) {
      // Equal steps of the exponent give equal ratios: 0.1:10:3 has the ratio 100 and the
      // exponents 0, 0.5 and 1, hence 0.1, 1 and 10.
      periods.push_back(*first * std::pow(*last / *first, double(i) / double(n - 1)));
    }
    // Rounding in the power could miss LAST slightly, so the end is set exactly.
    periods.back() = *last;
    return std::nullopt;
  }
  if (range.size() != 1) return "takes FIRST:LAST:COUNT or a list P1,P2,...";
  const std::optional<std::vector<double>> list = number_list(value);
  if (!list) return "takes numbers separated by commas";
  for (double p : *list) {
    if (p < 0) return "has a negative period";
  }
  if (list->size() > kMostPeriods) return "gives more than 1000 periods";
  periods = *list;
  return std::nullopt;
}

std::optional<std::string> parse_dampings(std::string_view value, std::vector<double>& dampings) {
  const std::optional<std::vector<double>> list = number_list(value);
  if (!list) return "takes percentages separated by commas";
  for (double d : *list) {
    if (d < 0 || d >= 100) return "needs every damping from 0 to below 100 %";
  }
  if (list->size() > kMostDampings) return "gives more than 20 dampings";
  dampings.clear();
  // Percent becomes a fraction here, so 5 is stored as 0.05.
  for (double d : *list) dampings.push_back(d / 100);
  return std::nullopt;
}

}  // namespace

SpectrumGrid default_spectrum_grid() {
  return {{kSpectrumPeriods.begin(), kSpectrumPeriods.end()},
          {kSpectrumDampings.begin(), kSpectrumDampings.end()}};
}

SpectrumGrid grid_from_words(const std::vector<std::string>& args, std::string& error) {
  SpectrumGrid grid = default_spectrum_grid();
  error.clear();
  for (const std::string& arg : args) {
    const size_t equals = arg.find('=');
    // Only the part before the first equals sign is lower-cased and matched; the value keeps its
    // letters for the error line.
    if (equals == std::string::npos) continue;
    std::string word = arg.substr(0, equals);
    lower_case(word);
    const std::string_view value = std::string_view(arg).substr(equals + 1);
    std::optional<std::string> why;
    if (word == "periods") {
      why = parse_periods(value, grid.periods);
    } else if (word == "dampings") {
      why = parse_dampings(value, grid.dampings);
    } else {
      continue;
    }
    if (why) {
      error = "*" + word + "=" + std::string(value) + " " + *why;
      // The first bad value ends the search, even if a later word of the same name would be good.
      return {};
    }
  }
  return grid;
}

}  // namespace tabulex
