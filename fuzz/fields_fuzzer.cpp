// The fixed-width field readers: every field of every line at the widths the layouts use, read
// as an integer and as a real, checked against a plain reading of the same characters; then the
// whole input as a file, read as text lines and as integer and real lists.

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "formats/fields.h"
#include "fuzz_support.h"
#include "support/stop.h"

namespace {

using tabulex::fuzz::require;

// The property for one field: a failure report shows the field.
void require(bool holds, std::string_view what, std::string_view field) {
  if (!holds) require(false, std::string(what) + " [" + std::string(field) + "]");
}

std::string without_blanks(std::string_view field) {
  std::string packed;
  for (char c : field) {
    if (c != ' ') packed.push_back(c);
  }
  return packed;
}

bool all_digits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// An integer field of sign and digits reads as that number when it fits; a field with any
// other character is refused.
void check_int_field(std::string_view field) {
  int value = 0;
  const bool ok = tabulex::read_int_field(field, value);
  std::string packed = without_blanks(field);
  std::string_view digits = packed;
  const bool negative = !digits.empty() && digits[0] == '-';
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.remove_prefix(1);
  if (!all_digits(digits)) {
    require(!ok, "an integer field with other characters is refused", field);
    return;
  }
  while (digits.size() > 1 && digits[0] == '0') digits.remove_prefix(1);
  if (digits.size() > 10) {
    require(!ok, "an integer too long for an int is refused", field);
    return;
  }
  const long long expected = digits.empty() ? 0 : std::atoll(std::string(digits).c_str());
  if (expected > std::numeric_limits<int>::max() + (negative ? 1LL : 0LL)) {
    require(!ok, "an integer too large for an int is refused", field);
    return;
  }
  require(ok, "an integer field of sign and digits is read", field);
  require(value == (negative ? -expected : expected), "an integer field reads as its digits",
          field);
}

// Splits a packed real field into its mantissa and the exponent written after it (after E or D in
// either case, or after a sign standing after the first character). False when there is an
// exponent mark without a whole number of at most 9 digits after it.
bool split_real(std::string_view packed, std::string_view& mantissa, long long& exponent) {
  exponent = 0;
  const size_t mark = packed.find_first_of("eEdD+-", 1);
  mantissa = packed.substr(0, mark);
  if (mark == std::string_view::npos) return true;
  std::string_view rest = packed.substr(mark);
  if (rest[0] != '+' && rest[0] != '-') rest.remove_prefix(1);
  const bool negative = !rest.empty() && rest[0] == '-';
  if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) rest.remove_prefix(1);
  if (rest.empty() || rest.size() > 9 || !all_digits(rest)) return false;
  exponent = std::atoll(std::string(rest).c_str());
  if (negative) exponent = -exponent;
  return true;
}

// A real field of sign, digits, at most one point and an optional exponent reads as strtod reads
// the same number (three implied decimals when there is no point); a number beyond the range of
// a float is refused; whatever is read is finite.
void check_real_field(std::string_view field) {
  float value = 0.0f;
  const bool ok = tabulex::read_real_field(field, value);
  require(!ok || std::isfinite(value), "a real field reads as a finite number", field);
  const std::string packed = without_blanks(field);
  std::string_view mantissa;
  long long exponent = 0;
  if (!split_real(packed, mantissa, exponent)) return;  // odd forms: finite is enough
  if (!mantissa.empty() && (mantissa[0] == '-' || mantissa[0] == '+')) mantissa.remove_prefix(1);
  const size_t point = mantissa.find('.');
  std::string digits(mantissa);
  if (point != std::string::npos) digits.erase(point, 1);
  if (digits.empty() || !all_digits(digits)) return;
  if (point == std::string::npos) exponent -= 3;
  // Appended piece by piece: g++ 12's -O2 -Wrestrict warns wrongly on a "literal" + string sum.
  std::string text = packed[0] == '-' ? "-" : "";
  text.append(mantissa).append("e").append(std::to_string(exponent));
  const double expected = std::strtod(text.c_str(), nullptr);
  if (!(std::fabs(expected) <= std::numeric_limits<float>::max())) {
    require(!ok, "a real beyond the range of a float is refused", field);
    return;
  }
  require(ok, "a real field of digits, a point and an exponent is read", field);
  require(value == static_cast<float>(expected), "a real field reads as its digits say", field);
}

void check_line(std::string_view line) {
  for (size_t width :
       {size_t{tabulex::kIntWidth}, size_t{tabulex::kPairWidth}, size_t{tabulex::kRealWidth}}) {
    for (size_t i = 0;; ++i) {
      const std::string_view field = tabulex::field_at(line, i, width);
      if (field.empty()) break;
      require(field.size() <= width && field.data() == line.data() + i * width,
              "a field is the part of the line under its columns");
      check_int_field(field);
      check_real_field(field);
    }
  }
}

// The whole input as a file: every line read is 80 columns, and the list readers stop at the end
// of the file without reading past it.
void check_file(std::string_view input) {
  tabulex::fuzz::InScratch scratch;
  {
    std::ofstream file("fields.txt", std::ios::binary);
    file.write(input.data(), static_cast<std::streamsize>(input.size()));
  }
  int status = 0;
  auto in = tabulex::TextFile::open("fields.txt", tabulex::OpenMode::read, status);
  require(in != nullptr, "the file opens");
  int ints[100];
  float reals[100];
  std::vector<std::string> lines;
  // An input that begins as a gzip stream is read through zlib; a damaged stream ends the run
  // with its one message, the stop a conversion ends on.
  try {
    tabulex::read_int_list(*in, 100, ints);
    tabulex::read_real_list(*in, 100, reals, &lines);
    for (const std::string& line : lines) require(line.size() == 80, "list lines are 80 columns");
    std::string line;
    while (tabulex::read_text_line(*in, line) == tabulex::ReadStatus::ok) {
      require(line.size() == 80, "text lines are 80 columns");
    }
    require(tabulex::read_text_line(*in, line) == tabulex::ReadStatus::end_of_file,
            "the end of the file stays the end");
  } catch (const tabulex::Stop& stop) {
    require(input.starts_with("\x1f\x8b") && stop.message() &&
                stop.message()->starts_with("*Damaged or truncated gzip data in file "),
            "only a damaged gzip stream stops the reading");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = tabulex::fuzz::as_text(data, size);
  for (size_t begin = 0; begin <= input.size();) {
    size_t end = input.find('\n', begin);
    if (end == std::string_view::npos) end = input.size();
    check_line(input.substr(begin, end - begin));
    begin = end + 1;
  }
  check_file(input);
  return 0;
}
