// The staging copy loop's look at whole data lines: each line of the input, at a field width and
// count taken from its first byte, checked on its column masks and read as numbers there, against
// the field-by-field check and the field reader on the same characters.

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "formats/fields.h"
#include "formats/value_field.h"
#include "fuzz_support.h"
#include "staging/field_check.h"
#include "staging/line_shape.h"
#include "staging/simple_numbers.h"

namespace {

using tabulex::fuzz::require;

std::vector<std::string> bad_fields(std::string_view line, const tabulex::FieldGrid* grid,
                                    int nFields, size_t width) {
  std::vector<std::string> bad;
  const auto note = [&](std::string_view text, size_t) { bad.emplace_back(text); };
  if (grid != nullptr) {
    tabulex::check_fields(line, *grid, nFields, width, note);
  } else {
    tabulex::check_each_field(line, nFields, width, note);
  }
  return bad;
}

void check_line(std::string_view line, size_t width, size_t nFields, int impliedDecimals) {
  const tabulex::FieldGrid grid = tabulex::field_grid(nFields, width);
  const int n = static_cast<int>(nFields);
  require(bad_fields(line, &grid, n, width) == bad_fields(line, nullptr, n, width),
          "the whole-line check reports the fields the field-by-field check reports");
  if (grid.span == 0) return;
  const tabulex::LineShape shape = tabulex::line_shape(line, grid);
  if (!shape.simple) return;
  size_t k = 0;
  tabulex::take_simple_numbers<0>(
      line, shape.point, grid, impliedDecimals, [&](double digits, int decimals) {
        double expected = 0;
        const bool number = tabulex::read_value_field(tabulex::field_at(line, k, width),
                                                      impliedDecimals, &expected);
        const double read = tabulex::decimal_number(digits, decimals);
        require(number, "a field of a simple line is a number");
        require(read == expected && std::signbit(read) == std::signbit(expected),
                "a field read whole-line gives the field reader's number");
        ++k;
      });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = tabulex::fuzz::as_text(data, size);
  size_t start = 0;
  while (start < input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    std::string_view line = input.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    // The first byte picks the width (1 to 16), the count of fields and the implied decimals.
    const auto pick = static_cast<unsigned char>(line[0]);
    line.remove_prefix(1);
    const size_t width = 1 + pick % 16;
    const size_t fields = std::max<size_t>(1, (line.size() + width - 1) / width) + (pick >> 7);
    check_line(line, width, fields, (pick >> 4) % 8);
  }
  return 0;
}
