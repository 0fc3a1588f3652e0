#include "formats/fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "support/text_util.h"

namespace tabulex {
namespace {

// The field's characters with every blank removed.
std::string without_blanks(std::string_view field) {
  std::string packed;
  packed.reserve(field.size());
  for (char c : field) {
    if (c != ' ') packed.push_back(c);
  }
  return packed;
}

// Splits "mantissa[exponent]" where the exponent is introduced by E/D (either case) or by a
// sign after the first character. Returns false when the pieces are not numbers.
bool split_exponent(std::string_view text, std::string_view& mantissa, int& exponent) {
  exponent = 0;
  size_t mark = std::string_view::npos;
  for (size_t i = 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D' || is_sign(c)) {
      mark = i;
      break;
    }
  }
  mantissa = text.substr(0, mark);
  if (mark == std::string_view::npos) return true;
  std::string_view rest = text.substr(mark);
  if (!is_sign(rest[0])) rest.remove_prefix(1);
  const bool plus = !rest.empty() && rest[0] == '+';
  if (plus) rest.remove_prefix(1);
  // One sign at most: from_chars takes a '-' of its own, which must not follow a '+'.
  if (rest.empty() || rest == "-" || (plus && rest[0] == '-')) return false;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), exponent);
  return ec == std::errc() && end == rest.data() + rest.size();
}

// The power of ten of the first significant digit of `digits` (digits and at most one point),
// plus one: 3 for "123.4", 0 for "0.5", -2 for "0.004", 0 for zero.
long long leading_power(std::string_view digits) {
  size_t point = digits.find('.');
  if (point == std::string_view::npos) point = digits.size();
  const size_t first = digits.find_first_not_of("0.");
  if (first == std::string_view::npos) return 0;
  if (first < point) return static_cast<long long>(point - first);
  return -static_cast<long long>(first - point - 1);
}

}  // namespace

std::string_view field_at(std::string_view line, size_t index, size_t width) {
  size_t start = index * width;
  if (start >= line.size()) return {};
  return line.substr(start, width);
}

bool read_int_field(std::string_view field, int& value) {
  std::string packed = without_blanks(field);
  value = 0;
  std::string_view digits = packed;
  bool negative = false;
  if (!digits.empty() && is_sign(digits[0])) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty()) return packed.size() <= 1;
  for (char c : digits) {
    if (!is_digit(c)) return false;
  }
  long long magnitude = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  // The most negative int has a magnitude one beyond the largest.
  const long long limit = std::numeric_limits<int>::max() + (negative ? 1LL : 0LL);
  if (ec != std::errc() || magnitude > limit) return false;
  value = static_cast<int>(negative ? -magnitude : magnitude);
  return true;
}

bool read_real_field(std::string_view field, float& value) {
  double number = 0;
  value = 0.0f;
  if (!read_real_field(field, number) || std::fabs(number) > std::numeric_limits<float>::max()) {
    return false;
  }
  value = static_cast<float>(number);
  return true;
}

bool read_real_field(std::string_view field, double& value) {
  std::string packed = without_blanks(field);
  value = 0.0;
  if (packed.empty()) return true;
  std::string_view mantissa;
  int exponent = 0;
  if (!split_exponent(packed, mantissa, exponent)) return false;

  std::string_view digits = mantissa;
  bool negative = false;
  if (!digits.empty() && is_sign(digits[0])) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  bool point = false;
  bool any_digit = false;
  for (char c : digits) {
    if (c == '.') {
      if (point) return false;
      point = true;
    } else if (is_digit(c)) {
      any_digit = true;
    } else {
      return false;
    }
  }
  // A lone sign or point reads as 0, as a blank field does; an exponent needs digits before it.
  if (!any_digit) return mantissa.size() == packed.size() && (digits.empty() || digits == ".");
  // Without a point the digits carry the implied decimals. Held wide: an exponent near the
  // lower end of an int would pass it.
  long long scale = exponent;
  if (!point) scale -= kImpliedDecimals;
  std::string text(digits);
  text += 'e';
  text += std::to_string(scale);
  double number = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (ec == std::errc::result_out_of_range) {
    // Beyond the range of a double (and then left unset): too small reads as 0, too large is
    // refused.
    if (leading_power(digits) + scale > 0) return false;
    number = 0;
  } else if (ec != std::errc()) {
    return false;
  }
  if (!std::isfinite(number)) return false;
  value = negative ? -number : number;
  return true;
}

int real_field_decimals(std::string_view field) {
  double value = 0;
  if (!read_real_field(field, value)) return -1;
  const std::string packed = without_blanks(field);
  std::string_view mantissa;
  int exponent = 0;
  split_exponent(packed, mantissa, exponent);
  const size_t point = mantissa.find('.');
  std::string digits;
  for (char c : mantissa) {
    if (is_digit(c)) digits.push_back(c);
  }
  long long decimals =
      (point == std::string_view::npos ? kImpliedDecimals
                                       : static_cast<long long>(mantissa.size() - point - 1)) -
      exponent;
  while (decimals > 0 && !digits.empty() && digits.back() == '0') {
    digits.pop_back();
    --decimals;
  }
  if (digits.find_first_not_of('0') == std::string::npos) return 0;
  return static_cast<int>(std::clamp<long long>(decimals, 0, std::numeric_limits<int>::max()));
}

ReadStatus read_text_line(TextFile& in, std::string& line) {
  ReadStatus status = in.read_line(line);
  if (status == ReadStatus::ok) line.resize(kTextWidth, ' ');
  return status;
}

int lines_for(int count, int per_line) {
  if (count <= 0) return 1;
  return (count + per_line - 1) / per_line;
}

namespace {

template <typename T, typename Reader>
ListStatus read_list(TextFile& in, int count, int per_line, size_t width, T* values, Reader reader,
                     std::vector<std::string>* lines) {
  std::string line;
  int n_lines = lines_for(count, per_line);
  int done = 0;
  ListStatus result = ListStatus::ok;
  // A bad field does not stop the reading: the list's lines are consumed whole, so whatever
  // follows is read from where the layout puts it.
  for (int i = 0; i < n_lines; ++i) {
    ReadStatus status = read_text_line(in, line);
    if (status == ReadStatus::end_of_file) return ListStatus::end_of_file;
    if (status == ReadStatus::error) return ListStatus::read_error;
    if (lines != nullptr) lines->push_back(line);
    for (int k = 0; k < per_line && done < count; ++k, ++done) {
      if (!reader(field_at(line, k, width), values[done])) result = ListStatus::bad_field;
    }
  }
  return result;
}

}  // namespace

ListStatus read_int_list(TextFile& in, int count, int* values, std::vector<std::string>* lines) {
  return read_list(in, count, kIntsPerLine, kIntWidth, values, read_int_field, lines);
}

ListStatus read_real_list(TextFile& in, int count, float* values, std::vector<std::string>* lines) {
  bool (*reader)(std::string_view, float&) = read_real_field;
  return read_list(in, count, kRealsPerLine, kRealWidth, values, reader, lines);
}

}  // namespace tabulex
