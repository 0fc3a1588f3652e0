/*
 * Parses the text of a COSMOS file, one or more records in a row, into the channels of one model
 * record. A single cursor moves forward through the lines: text header, integer header, real
 * header, comments, data blocks, end line. Each step relies on the one before having left the
 * cursor just past its part. The first step that fails stores the error and its false ends the
 * whole read. Once a record is complete, its metadata is drawn from the headers and it becomes a
 * channel or joins an earlier one; final channel numbers are given only after the last record.
 */
#include "cosmos/cosmos_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <vector>

#include "formats/fields.h"
#include "formats/number_field.h"
#include "formats/reader_text.h"
#include "formats/text_lines.h"
#include "formats/utc_time.h"
#include "formats/value_texts.h"
#include "model/section_texts.h"

namespace tabulex {
namespace {

// Text header: line 1 gives its count of lines ("with 13 text lines)"); line 13 the integer and
// real values that stand for "unknown" ("...unknown/unspecified:   -999,  -999.0").
constexpr size_t kNullsLine = 13;
// The nulls that hold for a record whose text header states none that can be read.
constexpr long long kDefaultIntNull = -999;
constexpr double kDefaultRealNull = -999.0;
constexpr double kRealNullTolerance = 1e-3;
// Bounds on what a descriptor may announce before anything is kept for it.
constexpr long long kMaxTextLines = 1000;
constexpr long long kMaxHeaderValues = 10000;
// Widest field accepted; it also bounds the number of decimals, which must be less than the width.
constexpr int kMaxFieldWidth = 64;

// Integer header values used (1-based, as the format counts them).
constexpr size_t kStage = 1;              // 0 raw, 1 uncorrected, 2 corrected, 3 spectra
constexpr size_t kParameter = 2;          // 1 acceleration, 2 velocity, 3 and 4 displacement
constexpr size_t kUnitsCode = 3;          // of the data values
constexpr size_t kReferenceAzimuth = 20;  // of a structure's axis; 21 when 20 is unknown
constexpr size_t kYear = 40;              // 41 day of year, 42 month, 43 day, 44 hour, 45 minute
constexpr size_t kStationChannel = 50;
constexpr size_t kDirectionCode = 54;    // azimuth 1-360, or a code from 400
constexpr size_t kRelativeAzimuth = 55;  // to the structure's axis
// Real header values used.
constexpr size_t kStationLatitude = 1;
constexpr size_t kStationLongitude = 2;
constexpr size_t kMagnitudes[] = {13, 15, 14, 16};  // Mw, ML, Ms, other: the first known
constexpr size_t kEpicentralDistanceKm = 17;
constexpr size_t kSecond = 30;
constexpr size_t kIntervalMs = 62;

// A Fortran edit descriptor of a line of fields: "(10I8)", "(6F13.6)", "8f10.5".
struct FieldFormat {
  // Taken from "(8F10.5)": 8 fields on a line, each 10 characters wide, with 5 decimals; "(10I8)"
  // gives 10, 8 and 0.
  size_t perLine = 0;
  size_t width = 0;
  int decimals = 0;
};

// A header of numbers as read: its lines and values.
struct NumberHeader {
  std::vector<std::string> lines;
  std::vector<double> values;
  // Lets a later complaint about one value name the line it stands on, though the cursor has moved
  // on.
  size_t firstLine = 0;  // the file's line of the first value line
  // Never 0, neither by default nor from read_field_format, because it is used as a divisor.
  size_t perLine = 1;
};

std::optional<FieldFormat> read_field_format(std::string_view line) {
  // Searches for the word itself, so that an earlier parenthesis, as in
  // "units=cm/sec2(04),Format=(8F10.5)", is not taken for the descriptor. The "=" and both
  // parentheses are optional.
  const size_t at = find_no_case(line, "format");
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = trim_blanks(line.substr(at + 6));
  if (!rest.empty() && rest.front() == '=') rest = trim_blanks(rest.substr(1));
  if (!rest.empty() && rest.front() == '(') rest = trim_blanks(rest.substr(1));
  const size_t close = rest.find(')');
  if (close != std::string_view::npos) rest = trim_blanks(rest.substr(0, close));
  const size_t letter = rest.find_first_not_of("0123456789");
  if (letter == std::string_view::npos) return std::nullopt;
  // A descriptor without a count, such as "F10.5", means one field to a line.
  long long repeat = 1;
  if (letter > 0 && !read_whole_number(rest.substr(0, letter), repeat)) return std::nullopt;
  if (std::string_view("IiFfEeDdGg").find(rest[letter]) == std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view size = rest.substr(letter + 1);
  const size_t point = size.find('.');
  long long width = 0;
  long long decimals = 0;
  // Without a point, substr takes the whole rest as the width and the decimals stay 0.
  if (!read_whole_number(size.substr(0, point), width)) return std::nullopt;
  if (point != std::string_view::npos && !read_whole_number(size.substr(point + 1), decimals)) {
    return std::nullopt;
  }
  // The limits keep later products such as fields times width small, and a width of at least 1
  // makes each field cover some text.
  if (repeat < 1 || repeat > 1000 || width < 1 || width > kMaxFieldWidth || decimals < 0 ||
      decimals >= width) {
    return std::nullopt;
  }
  return FieldFormat{static_cast<size_t>(repeat), static_cast<size_t>(width),
                     static_cast<int>(decimals)};
}

// The first word of a line as a whole number.
bool leading_number(std::string_view line, long long& value) {
  std::string_view word;
  LineTokens tokens(line);
  return tokens.next(word) && read_whole_number(word, value);
}

// The count of text lines before "text lines" on line 1; 0 when there is none.
long long text_line_count(std::string_view line) {
  const size_t at = find_no_case(line, "text lines");
  if (at == std::string_view::npos) return 0;
  // From "... with 13 text lines)" this keeps "... with 13"; the last character that is no digit
  // is the blank, so the number read is 13.
  std::string_view before = trim_blanks(line.substr(0, at));
  const size_t start = before.find_last_not_of("0123456789");
  long long count = 0;
  if (!read_whole_number(before.substr(start == std::string_view::npos ? 0 : start + 1), count)) {
    return 0;
  }
  return count;
}

// Both words are needed: the header descriptors also contain "Format", but they count values, not
// "pts".
bool is_data_descriptor(std::string_view line) {
  return contains_no_case(line, "pts") && contains_no_case(line, "format");
}

bool is_end_line(std::string_view line) {
  return contains_no_case(line, "end") && contains_no_case(line, "data");
}

// A line where a data value line is due that is none: an end-of-data line, a data descriptor or
// a record's first line (a value that is no number stays a bad value of its line).
bool is_word_line(std::string_view line) {
  line = trim_blanks(line);
  if (line.empty()) return false;
  const char c = line.front();
  // Most value lines end the test here, as they begin with a digit, sign, point or blank. A line
  // starting with "NaN" gets past it but matches none of the three kinds below, and so is still
  // read as values.
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/')) return false;
  return is_end_line(line) || is_data_descriptor(line) || contains_no_case(line, "(Format v");
}

// The unit of length of the data's units code (integer header value 3); from the descriptor's
// units text only when the code is unknown.
std::string length_unit_of_code(std::optional<long long> code, std::string_view text) {
  // Text of any other unit gives an empty length, which leaves the unit unknown instead of
  // guessed.
  if (!code) return starts_no_case(text, "cm") ? "cm" : "";
  switch (*code) {
    case 2:
      return "g";
    case 4:
    case 5:
    case 6:
    case 10:
      return "cm";
    case 7:
    case 8:
    case 9:
      return "in";
    default:
      return "";
  }
}

// The section kind of a record's data from its stage and physical parameter.
SectionKind kind_of(long long stage, long long parameter) {
  // The stage is tested first, so raw data stay raw whatever their parameter. A corrected record
  // with parameter 2 is velocity; with parameter 1, which the caller also puts for an unknown one,
  // it is acceleration.
  if (stage == 0) return SectionKind::raw;
  if (parameter == 2) return SectionKind::velocity;
  if (parameter == 3 || parameter == 4) return SectionKind::displacement;
  return stage == 1 ? SectionKind::uncorrected : SectionKind::acceleration;
}

// The kind a further data block's descriptor names.
SectionKind kind_named(std::string_view descriptor, SectionKind first) {
  // Only the wording tells here, since the integer header describes the first block alone; a
  // descriptor with neither word gets the first block's kind.
  if (contains_no_case(descriptor, "veloc")) return SectionKind::velocity;
  if (contains_no_case(descriptor, "displ")) return SectionKind::displacement;
  return first;
}

// One reader serves one read() call. It keeps views of the text and references into the caller's
// result, so both must outlive it, and what was read before a failure stays in that result.
class CosmosReader {
 public:
  CosmosReader(std::string_view text, const std::string& input, model::ReadResult& result)
      : lines_(text), text_(text), result_(result), record_(result.record) {
    record_.input = input;
    record_.format = "cosmos";
  }

  void read() {
    while (more_records()) {
      // Counted before reading, so that an error names the record it is in and the provisional
      // channel number -records_ is never 0.
      ++records_;
      if (!read_record()) return;
    }
    if (records_ == 0) {
      fail(1, "a record's first line \"... (Format v01.20 with 13 text lines)\"");
      return;
    }
    // Comes last because the stations' own numbers are usable only if all channels have them;
    // after a failed record this step is not reached and channels keep their numbers in file
    // order.
    number_channels();
  }

 private:
  // True when a line other than blank ones is left.
  bool more_records() {
    // A copy of the cursor looks ahead, so the lines it passes are still there for read_record.
    TextLines ahead = lines_;
    std::string_view line;
    while (ahead.next(line)) {
      if (!trim_blanks(line).empty()) return true;
    }
    return false;
  }

  // Always returns false, so a step can store its error and give up in one statement.
  bool fail(size_t line, std::string expected) {
    result_.error = model::ReadError{layout_message(record_.input, line, expected), line, records_};
    return false;
  }

  bool next_line(std::string_view& line, std::string_view expected) {
    if (lines_.next(line)) return true;
    // The cursor stands on the last line that exists; the one missing is the next.
    return fail(lines_.number() + 1, std::string(expected) + ", but the file ends");
  }

  // Integer header values are held as doubles, so the null is converted for the comparison.
  bool is_int_null(double value) const { return value == static_cast<double>(intNull_); }
  bool is_real_null(double value) const {
    // Compared within 0.001, as a null printed with few digits need not parse to exactly the
    // stated value.
    return std::fabs(value - realNull_) < kRealNullTolerance;
  }
  // Header value `index` (1-based) unless absent or the null.
  std::optional<long long> int_value(size_t index) const {
    // An index past the end of a short header counts as unknown, just like the null, so callers
    // have one case to handle. The `- 1` turns the format's count from 1 into a vector index.
    if (index > ints_.values.size() || is_int_null(ints_.values[index - 1])) return std::nullopt;
    return static_cast<long long>(ints_.values[index - 1]);
  }
  std::optional<double> real_value(size_t index) const {
    if (index > reals_.values.size() || is_real_null(reals_.values[index - 1])) {
      return std::nullopt;
    }
    return reals_.values[index - 1];
  }

  void read_nulls(std::string_view line) {
    intNull_ = kDefaultIntNull;
    realNull_ = kDefaultRealNull;
    // The last colon is the one before the values; the integer null stands before the comma, the
    // real one after it.
    const size_t colon = line.rfind(':');
    if (colon == std::string_view::npos) return;
    const std::string_view rest = line.substr(colon + 1);
    const size_t comma = rest.find(',');
    if (comma == std::string_view::npos) return;
    long long intNull = 0;
    double realNull = 0;
    // Both are replaced or neither, so a line that is only half readable leaves the two defaults
    // together.
    if (read_whole_number(rest.substr(0, comma), intNull) &&
        read_real_number(rest.substr(comma + 1), realNull)) {
      intNull_ = intNull;
      realNull_ = realNull;
    }
  }

  bool read_text_header(std::vector<std::string>& text) {
    std::string_view line;
    // Needs no check: more_records has just seen that a line is left.
    lines_.next(line);
    const long long count = text_line_count(line);
    if (find_no_case(line, "(Format v") == std::string_view::npos || count < 1 ||
        count > kMaxTextLines) {
      return fail(lines_.number(),
                  "a record's first line \"... (Format v01.20 with 13 text lines)\"");
    }
    text.emplace_back(line);
    // Reset for each record, so that a record with fewer than 13 text lines does not inherit the
    // nulls of the one before.
    intNull_ = kDefaultIntNull;
    realNull_ = kDefaultRealNull;
    while (text.size() < static_cast<size_t>(count)) {
      if (!next_line(line, std::to_string(count) + " text header lines")) return false;
      text.emplace_back(line);
      if (text.size() == kNullsLine) read_nulls(line);
    }
    return true;
  }

  // A header of numbers: its descriptor line ("100 Integer-header values follow on 10 lines,
  // Format= (10I8)") and its value lines, field by field.
  bool read_header(std::string_view name, bool whole, NumberHeader& header) {
    const std::string what = std::string(name) + "-header";
    std::string_view line;
    if (!next_line(line, "the " + what + " line")) return false;
    long long count = 0;
    const auto format = read_field_format(line);
    // The count is checked against its limits before anything is reserved for it. The number of
    // lines that the descriptor also states is not used; the format decides how many are read.
    if (!contains_no_case(line, what) || !leading_number(line, count) || count < 0 ||
        count > kMaxHeaderValues || !format) {
      return fail(lines_.number(), "the " + what + " line: \"100 " + what +
                                       " values follow on 10 lines, Format= (10I8)\"");
    }
    header.firstLine = lines_.number() + 1;
    header.perLine = format->perLine;
    header.values.reserve(static_cast<size_t>(count));
    while (header.values.size() < static_cast<size_t>(count)) {
      if (!next_line(line, std::to_string(count) + " " + what + " values")) return false;
      header.lines.emplace_back(line);
      // Stops within a line once the count is reached: 75 values at 10 to a line take 8 lines, and
      // only 5 fields of the last.
      for (size_t i = 0; i < format->perLine && header.values.size() < static_cast<size_t>(count);
           ++i) {
        // Cut by width and not at blanks, so numbers that fill their fields and touch are still
        // told apart.
        const std::string_view field = field_at(line, i, format->width);
        double value = 0;
        long long integer = 0;
        const bool ok = whole ? read_whole_number(field, integer)
                              : read_real_number(field, value, format->decimals);
        if (!ok) {
          return fail(lines_.number(), std::string(whole ? "a whole number" : "a number") +
                                           " in field " + std::to_string(i + 1) + " of the " +
                                           what + " line, not \"" + std::string(field) + "\"");
        }
        // Both headers share one type, so whole numbers are stored as doubles and turned back in
        // int_value.
        header.values.push_back(whole ? static_cast<double>(integer) : value);
      }
    }
    return true;
  }

  bool read_comments(std::vector<std::string>& text) {
    std::string_view line;
    if (!next_line(line, "the comment line")) return false;
    long long count = 0;
    if (!contains_no_case(line, "comment") || !leading_number(line, count) || count < 0) {
      return fail(lines_.number(), "the comment line: \"n Comment line(s) follow, ...\"");
    }
    // Comments go after the text header lines in the same list, so the fixed places that
    // read_metadata looks at are not shifted.
    text.emplace_back(line);
    // The count needs no upper limit, as nothing is reserved for it: one that is too large runs
    // into the end of the file and fails there.
    for (long long i = 0; i < count; ++i) {
      if (!next_line(line, std::to_string(count) + " comment lines")) return false;
      text.emplace_back(line);
    }
    return true;
  }

  // A data block: its descriptor line ("10 acceleration pts, approx 0 secs,
  // units=cm/sec2(04),Format=(8F10.5)") and its value lines, field by field.
  bool read_block(model::Section& section, int channel, std::string& unitsText) {
    // Also used for each further block of a record; the caller sets the section's kind beforehand,
    // as bad values are filed under it.
    std::string_view line;
    if (!next_line(line, "the data line")) return false;
    long long npts = 0;
    const auto format = read_field_format(line);
    if (!is_data_descriptor(line) || !leading_number(line, npts) || npts < 0 || !format) {
      return fail(lines_.number(),
                  "the data line: \"n acceleration pts, approx s secs, units=cm/sec2(04), "
                  "Format=(8F10.5)\"");
    }
    const size_t units = find_no_case(line, "units=");
    if (units != std::string_view::npos) {
      const std::string_view rest = line.substr(units + 6);
      // Cuts at the code's parenthesis or the next comma: "units=cm/sec2(04),Format=..." gives
      // "cm/sec2".
      unitsText = std::string(trim_blanks(rest.substr(0, rest.find_first_of("(,"))));
    }
    section.count = static_cast<size_t>(npts);
    // Memory is set aside by what the text could hold, not by what the line claims: a count of
    // 1,000,000 in a text of 2,000 characters reserves 1,001 places. The count itself is still
    // what the loop below requires.
    const size_t expected = std::min(section.count, text_.size() / 2 + 1);
    section.values.reserve(expected);
    ValueTexts texts(format->width, expected);
    while (section.values.size() < section.count) {
      // A function, so that the message is built only when something fails and not for each line
      // of values.
      const auto due = [&] { return std::to_string(section.count) + " values"; };
      if (!lines_.next(line)) {
        return fail(lines_.number() + 1,
                    due() + ", but the file ends after " + std::to_string(section.values.size()));
      }
      // Tested before the fields are cut, otherwise a block that is too short would take the next
      // descriptor or end line for a row of bad values.
      if (is_word_line(line)) {
        return fail(lines_.number(), due() + ", but line has \"" +
                                         std::string(trim_blanks(line).substr(0, 20)) +
                                         "\" after " + std::to_string(section.values.size()));
      }
      for (size_t i = 0; i < format->perLine && section.values.size() < section.count; ++i) {
        const std::string_view field = trim_blanks(field_at(line, i, format->width));
        double value = 0;
        bool plain = false;
        if (!read_real_number(field, value, format->decimals, plain)) {
          // A bad field still takes its place, as NaN, so the values after it keep their times and
          // the count still comes out; its line and text are noted for the report.
          value = std::numeric_limits<double>::quiet_NaN();
          record_.badValues.push_back({lines_.number(), channel, section.kind, std::string(field)});
        }
        section.values.push_back(value);
        // Added for bad fields too, so texts and values stay in step.
        texts.add(field, plain);
      }
      if (section.values.size() == section.count) {
        // Number of fields used on the last line: 10 values at 8 to a line give 9 % 8 + 1 = 2, so
        // with a width of 10 whatever follows column 20 must be blank. A count of 0 never gets
        // here, so the subtraction cannot wrap.
        const size_t used = (section.count - 1) % format->perLine + 1;
        if (line.size() > used * format->width &&
            !trim_blanks(line.substr(used * format->width)).empty()) {
          return fail(lines_.number(),
                      std::to_string(section.count) + " values as the data line says, not more");
        }
      }
    }
    model::keep_texts(section, texts);
    return true;
  }

  bool read_record() {
    model::Channel channel;
    // Until the record finds its channel, its bad values carry the record's number negated.
    const int staChn = -records_;
    // The text header must come first, as it sets the nulls by which both number headers are
    // judged.
    if (!read_text_header(channel.textHeader)) return false;
    ints_ = NumberHeader();
    reals_ = NumberHeader();
    if (!read_header("Integer", true, ints_) || !read_header("Real", false, reals_)) return false;
    if (!read_comments(channel.textHeader)) return false;

    const std::optional<long long> stage = int_value(kStage);
    // Stage 3, spectra, is refused along with an unknown stage: the rest of this method handles
    // time series only.
    if (!stage || *stage < 0 || *stage > 2) {
      return fail(ints_.firstLine, "a record of volume 0, 1 or 2 as integer header value 1");
    }
    // The first record sets the volume, which is negative until then; the later ones must match
    // it, because the result has a single volume for all its channels.
    if (record_.volume >= 0 && record_.volume != *stage) {
      return fail(ints_.firstLine, "volume " + std::to_string(record_.volume) +
                                       " in integer header value 1, like the record before");
    }
    const std::optional<double> intervalMs = real_value(kIntervalMs);
    // Written as "not greater than 0" so that a NaN is refused as well.
    if (!intervalMs || !(*intervalMs > 0)) {
      // Points at the line holding the value: with 6 to a line, (62 - 1) / 6 = 10, the tenth line
      // after the first value line.
      return fail(reals_.firstLine + (kIntervalMs - 1) / reals_.perLine,
                  "the sample interval in milliseconds as real header value 62");
    }
    record_.volume = static_cast<int>(*stage);
    channel.volume = record_.volume;
    channel.staChn = staChn;
    for (double v : ints_.values) channel.intHeader.push_back(static_cast<long long>(v));
    channel.intHeaderLines = std::move(ints_.lines);
    // The values are copied while the lines are moved, because int_value and real_value still read
    // ints_ and reals_ further down.
    channel.realHeader = reals_.values;
    channel.realHeaderLines = std::move(reals_.lines);

    // The data blocks: the record's own quantity, then any block that follows at once.
    const SectionKind first = kind_of(*stage, int_value(kParameter).value_or(1));
    std::string unitsText;
    model::Section& section = channel.sections.emplace_back();
    section.kind = first;
    // From milliseconds to seconds: 5 becomes 0.005.
    section.dt = *intervalMs / 1000;
    if (!read_block(section, staChn, unitsText)) return false;
    // Further blocks move the sections: the interval is kept by value.
    const double dt = section.dt;
    channel.units.stated = unitsText;
    channel.units.length = length_unit_of_code(int_value(kUnitsCode), unitsText);
    std::string_view line;
    // Only peeks, leaving the descriptor line for read_block to consume.
    while (lines_.peek(line) && is_data_descriptor(line)) {
      model::Section& more = channel.sections.emplace_back();
      more.kind = kind_named(line, first);
      more.dt = dt;
      std::string moreUnits;
      if (!read_block(more, staChn, moreUnits)) return false;
      if (!moreUnits.empty()) channel.units.stated += ", " + moreUnits;
    }
    // One end-of-data line; a file may end without it, and a record may follow without it.
    const std::string values = std::to_string(channel.sections.back().count) + " values";
    // False both at the end of the file and before a blank line; either way the missing end line
    // is tolerated.
    const bool more = lines_.peek(line) && !trim_blanks(line).empty();
    if (more && is_end_line(line)) {
      lines_.next(line);
    } else if (more && find_no_case(line, "(Format v") == std::string_view::npos) {
      return fail(lines_.number() + 1, "the end-of-data line after " + values);
    } else {
      model::tolerate(result_, lines_.number() + 1,
                      "no end-of-data line after " + values + "; read without it");
    }
    // Must precede keep, which compares network and station to find the channel's sensor and then
    // moves the channel away.
    read_metadata(channel);
    keep(std::move(channel), unitsText, staChn);
    return true;
  }

  // Fills in whatever can be found; a piece that is absent or null stays unset and never fails the
  // record.
  void read_metadata(model::Channel& channel) const {
    model::ChannelMetadata& m = channel.metadata;
    if (channel.textHeader.size() >= 5) {
      const std::string& line = channel.textHeader[4];
      const size_t code = find_no_case(line, "Code:");
      if (code != std::string::npos) {
        std::string_view word;
        LineTokens tokens(std::string_view(line).substr(code + 5));
        if (tokens.next(word)) {
          const size_t dash = word.find('-');
          m.network = std::string(word.substr(0, dash));
          if (dash != std::string_view::npos) m.station = std::string(word.substr(dash + 1));
        }
      }
    }
    if (channel.textHeader.size() >= 9) {
      const std::string_view line = channel.textHeader[8];
      const size_t colon = line.find(':');
      const size_t recorder = find_no_case(line, "(Rcrdr");
      if (colon != std::string_view::npos && recorder != std::string_view::npos &&
          recorder > colon) {
        m.component = std::string(trim_blanks(line.substr(colon + 1, recorder - colon - 1)));
      }
    }
    read_direction(m);
    m.latitude = real_value(kStationLatitude);
    m.longitude = real_value(kStationLongitude);
    for (size_t index : kMagnitudes) {
      // Once one is known the rest are passed over, so the order of kMagnitudes is the order of
      // preference.
      if (!m.magnitude) m.magnitude = real_value(index);
    }
    m.epicentralDistance = real_value(kEpicentralDistanceKm);
    m.startTime = start_time();
  }

  void read_direction(model::ChannelMetadata& m) const {
    const std::optional<long long> direction = int_value(kDirectionCode);
    if (direction && *direction >= 1 && *direction <= 360) {
      // 360 becomes 0, so that north has one value only.
      m.azimuth = static_cast<double>(*direction % 360);
      m.horizontal = true;
    } else if (direction && *direction >= 400 && *direction <= 402) {
      m.horizontal = false;
    } else if (direction && (*direction == 500 || *direction == 501 || *direction == 600 ||
                             *direction == 601 || *direction == 700 || *direction == 701)) {
      // These codes tell that the sensor is horizontal but give no angle, so the azimuth stays
      // unset. Codes outside all the ranges tested leave both fields as they were.
      m.horizontal = true;
    } else if (!direction) {
      const std::optional<long long> relative = int_value(kRelativeAzimuth);
      std::optional<long long> reference = int_value(kReferenceAzimuth);
      if (!reference) reference = int_value(kReferenceAzimuth + 1);
      if (relative && reference) {
        // The remainder of a negative sum is negative in C++, so 360 is added and the remainder
        // taken again: -90 relative to an axis at 30 gives -60, then 300.
        m.azimuth = static_cast<double>(((*relative + *reference) % 360 + 360) % 360);
        m.horizontal = true;
      }
    }
  }

  std::string start_time() const {
    const std::optional<long long> year = int_value(kYear);
    const std::optional<long long> dayOfYear = int_value(kYear + 1);
    std::optional<long long> month = int_value(kYear + 2);
    std::optional<long long> day = int_value(kYear + 3);
    const std::optional<long long> hour = int_value(kYear + 4);
    const std::optional<long long> minute = int_value(kYear + 5);
    const std::optional<double> second = real_value(kSecond);
    // Without each of these no time is given at all; an empty string stands for unknown.
    if (!year || !hour || !minute || !second || *year < 1 || *year > 9999) return "";
    // The day of the year serves only when month or day is unknown, and then replaces both, so the
    // two sources are never mixed.
    if ((!month || !day) && dayOfYear) {
      int m = 0;
      int d = 0;
      if (!month_and_day(static_cast<int>(*year), static_cast<int>(*dayOfYear), m, d)) return "";
      month = m;
      day = d;
    }
    if (!month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour < 0 ||
        *hour > 23 || *minute < 0 || *minute > 59) {
      return "";
    }
    return iso_utc({static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day),
                    static_cast<int>(*hour), static_cast<int>(*minute), *second});
  }

  // A record of velocity or displacement alone joins the channel of the same station, station
  // channel and direction that lacks that section; any other record is a channel of its own.
  void keep(model::Channel channel, const std::string& unitsText, int provisional) {
    // The first block decides for the whole record, even if others follow it.
    const model::Section& section = channel.sections.front();
    const bool alone =
        section.kind == SectionKind::velocity || section.kind == SectionKind::displacement;
    if (alone) {
      for (model::Channel& earlier : record_.channels) {
        // Requiring that the kind be absent keeps repeats apart: acceleration, velocity and
        // displacement of one sensor become one channel, while a second velocity record starts a
        // new one.
        if (same_sensor(earlier, channel) && earlier.section(section.kind) == nullptr) {
          if (!unitsText.empty()) earlier.units.stated += ", " + unitsText;
          // Only the sections and the stated units move over; the channel keeps the headers and
          // metadata of its first record.
          for (model::Section& s : channel.sections) earlier.sections.push_back(std::move(s));
          renumber_bad_values(provisional, earlier.staChn);
          return;
        }
      }
    }
    // The place in file order, counted from 1. number_channels depends on this to get from a bad
    // value back to its channel.
    channel.staChn = static_cast<int>(record_.channels.size()) + 1;
    renumber_bad_values(provisional, channel.staChn);
    record_.channels.push_back(std::move(channel));
  }

  void renumber_bad_values(int from, int to) {
    for (model::BadValue& bad : record_.badValues) {
      if (bad.staChn == from) bad.staChn = to;
    }
  }

  static bool same_sensor(const model::Channel& a, const model::Channel& b) {
    // A header too short for the value counts as 0. Values are compared as written, so two records
    // that both leave one null still match.
    const auto at = [](const model::Channel& c, size_t index) -> long long {
      return index <= c.intHeader.size() ? c.intHeader[index - 1] : 0;
    };
    return a.metadata.network == b.metadata.network && a.metadata.station == b.metadata.station &&
           at(a, kStationChannel) == at(b, kStationChannel) &&
           at(a, kDirectionCode) == at(b, kDirectionCode);
  }

  // Channels keep their station channel numbers when every one has a distinct number from 1 to
  // 999; otherwise they are numbered 1.. in file order.
  void number_channels() {
    // Collects the numbers met so far; a repeated one makes insert report false.
    std::set<long long> seen;
    for (const model::Channel& channel : record_.channels) {
      if (channel.intHeader.size() < kStationChannel) return;
      const long long number = channel.intHeader[kStationChannel - 1];
      // One unsuitable number makes the method return before anything is changed, so the numbering
      // is never a mixture of the two.
      if (number == intNull_ || number < 1 || number > 999 || !seen.insert(number).second) return;
    }
    // staChn is still the place from 1 here: a bad value of the second channel, whose station
    // channel is 7, goes from 2 to 7. The index is valid because keep has replaced every
    // provisional negative number.
    for (model::BadValue& bad : record_.badValues) {
      bad.staChn =
          static_cast<int>(record_.channels[bad.staChn - 1].intHeader[kStationChannel - 1]);
    }
    for (model::Channel& channel : record_.channels) {
      channel.staChn = static_cast<int>(channel.intHeader[kStationChannel - 1]);
    }
  }

  TextLines lines_;
  std::string_view text_;
  model::ReadResult& result_;
  model::Record& record_;
  // Count of records begun, including the one being read.
  int records_ = 0;
  long long intNull_ = kDefaultIntNull;
  double realNull_ = kDefaultRealNull;
  // Headers of the record being read; replaced at the start of the next one.
  NumberHeader ints_;
  NumberHeader reals_;
};

}  // namespace

bool looks_like_cosmos(std::string_view head) {
  std::string_view line;
  const size_t end = head.find('\n');
  line = head.substr(0, end);
  if (find_no_case(line, "(Format v") == std::string_view::npos) return false;
  const long long count = text_line_count(line);
  // The same bounds as in read_text_header, so a head accepted here is not refused there for its
  // count.
  if (count < 1 || count > kMaxTextLines) return false;
  if (!head_line(head, static_cast<size_t>(count) + 1, line)) return true;
  return contains_no_case(line, "Integer-header values follow");
}

model::ReadResult read_cosmos(std::string_view text, const std::string& input) {
  model::ReadResult result;
  // The reader writes through references into `result` and is gone by the end of this statement;
  // success or failure is told by the result's error.
  CosmosReader(text, input, result).read();
  return result;
}

}  // namespace tabulex
