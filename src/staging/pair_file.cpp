#include "staging/pair_file.h"

#include <algorithm>
#include <cstdint>

#include "formats/fields.h"
#include "staging/decimal_field.h"
#include "support/kept_unit.h"
#include "support/mesag.h"
#include "support/nerrmsg.h"
#include "support/open_output.h"
#include "support/stop.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// Each number of the pair file is 11 characters with 3 decimals; a line holds one pair.
constexpr size_t kPairFieldWidth = 11;
constexpr size_t kPairLineLength = 2 * kPairFieldWidth + 1;

// Powers of ten that a double holds exactly, enough for the digits a double holds exactly.
constexpr double kPairPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr int kPairExactDigits = 15;

// A pair number as read. A field in the layout film records are written in keeps its
// thousandths: printf "%11.3f" of the float it reads as gives those same digits back (a float
// below 1000 is within a ten-thousandth of the decimal), so they are written without the round
// trip. Any other field keeps its float.
struct PairNumber {
  float value = 0;
  uint32_t thousandths = 0;
  bool negative = false;
  bool fixed = false;
  double number = 0;  // the field as a double, when a sink asks for it
};

// The block's pairs as numbers, handed over in one call.
void tell_pairs(ValueSink& sink, const std::vector<PairNumber>& numbers) {
  std::vector<double> times;
  std::vector<double> values;
  times.reserve(numbers.size() / 2);
  values.reserve(numbers.size() / 2);
  for (size_t i = 0; i + 1 < numbers.size(); i += 2) {
    times.push_back(numbers[i].number);
    values.push_back(numbers[i + 1].number);
  }
  sink.film_pairs(times, values);
}

// Reads one block of `count` pairs into `numbers`, t and a alternating; `lineNo` counts the
// channel's pair lines read so far.
// The number of a pair field as a double; the digits of a field in the written layout give it
// exactly.
double pair_number(const PairNumber& number, std::string_view field) {
  if (!number.fixed) {
    double value = 0;
    read_real_field(field, value);
    return value;
  }
  const double value = static_cast<double>(number.thousandths) / kPairPowersOfTen[kImpliedDecimals];
  return number.negative ? -value : value;
}

void read_block(Run& run, TextFile& in, int count, int& lineNo, std::vector<PairNumber>& numbers,
                ValueSink* sink) {
  numbers.assign(2 * static_cast<size_t>(count), PairNumber{});
  std::string_view line;
  for (size_t first = 0; first < numbers.size(); first += kPairsFieldsPerLine) {
    ++lineNo;
    if (in.read_line(line) != ReadStatus::ok) {
      nerrmsg(run, "*Err reading digitized pairs, file ended at pair line" + right(lineNo, 6),
              kErrFatal);
    }
    const size_t fields = std::min<size_t>(kPairsFieldsPerLine, numbers.size() - first);
    for (size_t k = 0; k < fields; ++k) {
      PairNumber& number = numbers[first + k];
      const std::string_view field = field_at(line, k, kPairWidth);
      number.fixed = read_fixed_pair_thousandths(field, number.thousandths, number.negative);
      if (!number.fixed && !read_pair_value(field, number.value)) {
        nerrmsg(run, "*Err reading digitized pairs, bad number in pair line" + right(lineNo, 6),
                kErrFatal);
      }
      if (sink != nullptr) number.number = pair_number(number, field);
    }
  }
  if (sink != nullptr) tell_pairs(*sink, numbers);
}

void put_pair_field(const PairNumber& number, char* out) {
  if (number.fixed) {
    put_thousandths_field<kPairFieldWidth>(number.thousandths, number.negative, out);
  } else {
    put_decimal_field<kPairFieldWidth>(number.value, out);
  }
}

// Writes the block's pairs, one line each, built in the pair file's buffer.
bool write_pair_block(TextFile& out, const std::vector<PairNumber>& numbers) {
  const size_t pairs = numbers.size() / 2;
  char* line = out.write_space(pairs * kPairLineLength);
  if (line == nullptr) return false;
  for (size_t i = 0; i < pairs; ++i, line += kPairLineLength) {
    put_pair_field(numbers[2 * i], line);
    put_pair_field(numbers[2 * i + 1], line + kPairFieldWidth);
    line[2 * kPairFieldWidth] = '\n';
  }
  return out.commit(pairs * kPairLineLength);
}

}  // namespace

// Reads the layout film records are written in: the full 7 columns, the point in the fourth
// and three decimals after it, blanks and a sign before the whole part. False for any other.
bool read_fixed_pair_thousandths(std::string_view field, uint32_t& thousandths, bool& negative) {
  if (field.size() != kPairWidth || field[3] != '.') return false;
  const auto digit = [&](size_t i) { return static_cast<unsigned>(field[i] - '0'); };
  if (digit(4) > 9 || digit(5) > 9 || digit(6) > 9) return false;
  size_t i = 0;
  while (i < 3 && field[i] == ' ') ++i;
  negative = false;
  if (i < 3 && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
  unsigned whole = 0;
  for (; i < 3; ++i) {
    if (digit(i) > 9) return false;
    whole = whole * 10 + digit(i);
  }
  thousandths = whole * 1000 + digit(4) * 100 + digit(5) * 10 + digit(6);
  return true;
}

bool read_fixed_pair_value(std::string_view field, float& value) {
  uint32_t thousandths = 0;
  bool negative = false;
  if (!read_fixed_pair_thousandths(field, thousandths, negative)) return false;
  // As below: exact integer over an exact power of ten, rounded once.
  const double number = static_cast<double>(thousandths) / kPairPowersOfTen[kImpliedDecimals];
  value = static_cast<float>(negative ? -number : number);
  return true;
}

bool read_pair_value(std::string_view field, float& value) {
  if (read_fixed_pair_value(field, value)) return true;
  const char* p = field.data();
  const char* const end = p + field.size();
  uint64_t digits = 0;
  // Adds the digits from p on to `digits`; returns how many there were.
  auto take_digits = [&]() {
    const char* const first = p;
    for (; p != end && static_cast<unsigned>(*p - '0') < 10; ++p) {
      digits = digits * 10 + static_cast<uint64_t>(*p - '0');
    }
    return static_cast<int>(p - first);
  };
  while (p != end && *p == ' ') ++p;
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  int count = take_digits();
  int decimals = kImpliedDecimals;  // without a point
  if (p != end && *p == '.') {
    ++p;
    decimals = take_digits();
    count += decimals;
  }
  while (p != end && *p == ' ') ++p;
  if (p != end || count == 0 || count > kPairExactDigits) return read_real_field(field, value);
  // Both numbers are exact, so the division rounds the decimal value once, as reading its text
  // does; the conversion to float then rounds that double as read_real_field does.
  const double number = static_cast<double>(digits) / kPairPowersOfTen[decimals];
  value = static_cast<float>(negative ? -number : number);
  return true;
}

std::string pair_field(float value) {
  std::string text(kPairFieldWidth, ' ');
  put_decimal_field<kPairFieldWidth>(value, text.data());
  return text;
}

void write_vol1_pairs(Run& run, int lu, std::string_view filnam, int npts, int Chn, int ktest,
                      ValueSink* sink) {
  const int luPair = kept_unit(run, "pair file");
  if (ktest > 0) run.console.write_line(" >>In write_vol1_pairs: Chn= " + std::to_string(Chn));
  const std::string name = prefix_through_dot(filnam) + three_digits(Chn);
  TextFile* out = open_output(run, luPair, name);
  if (out == nullptr) throw Stop::failure("*Couldnt open pair file " + name + "; Stop");
  run.writtenOutputs.push_back(name);
  bool written = out->write_line("       Time  v1Achn" + three_digits(Chn));

  TextFile& in = *run.units.file(lu);
  std::vector<PairNumber> block;
  int lineNo = 0;
  for (int first = 0; first < npts; first += kPairsPerBlock) {
    read_block(run, in, std::min(kPairsPerBlock, npts - first), lineNo, block, sink);
    written = write_pair_block(*out, block) && written;
  }
  if (!run.units.close(luPair) || !written) {
    remove_unfinished_output(run, name);
    throw Stop::failure("*Error writing pair file " + name + "; Stop");
  }
  mesag(run, "File " + name + " written with digitized t(i),a(i) pairs for Chn" + right(Chn, 3),
        kScreenAndFile);
  if (ktest > 0) run.console.write_line(" <<Lv write_vol1_pairs");
}

}  // namespace tabulex
