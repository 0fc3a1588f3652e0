#include "peer/peer_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "formats/number_field.h"
#include "formats/orientation.h"
#include "formats/reader_text.h"
#include "formats/text_lines.h"
#include "formats/value_texts.h"
#include "model/section_texts.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// Header: title, event/station/component, quantity and units, count and interval.
constexpr size_t kCountLine = 4;
constexpr size_t kUnitsLine = 3;
// A count line displaced from line 4 is looked for in the first 10 lines; recognition looks at
// the first 6.
constexpr size_t kCountSearchLines = 10;
constexpr size_t kRecognitionLines = 6;
// Values: five to a line in 15 columns (5E15.7).
constexpr size_t kPeerValueWidth = 15;

struct CountLine {
  long long npts = 0;
  double dt = 0;
};

std::string_view without_leading_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// The longest start of `text` (after blanks) that reads as a real: ".0050" of ".0050 SEC,",
// "0.0050" of "0.0050SEC".
bool real_prefix(std::string_view text, double& value) {
  text = without_leading_blanks(text);
  size_t n = text.find_first_not_of("0123456789.+-eEdD");
  if (n == std::string_view::npos) n = text.size();
  for (; n > 0; --n) {
    if (read_real_number(text.substr(0, n), value)) return true;
  }
  return false;
}

// The whole number at the start of `text` (after blanks).
bool whole_prefix(std::string_view text, long long& value) {
  text = without_leading_blanks(text);
  size_t n = text.find_first_not_of("0123456789", text.empty() ? 0 : 1);
  if (n == std::string_view::npos) n = text.size();
  return read_whole_number(text.substr(0, n), value);
}

// The text after `word` and the blanks after it, when an "=" comes next: "  7999, DT=..." of
// "NPTS=  7999, DT=...". Empty optional when no "=" follows.
std::optional<std::string_view> after_equals(std::string_view line, size_t at, size_t length) {
  std::string_view rest = without_leading_blanks(line.substr(at + length));
  if (rest.empty() || rest.front() != '=') return std::nullopt;
  return rest.substr(1);
}

// The count and interval of a line in any of the forms "NPTS=   7999, DT=   .0050 SEC,",
// "NPTS=3309,    DT=0.0050SEC" or "  4094    0.0100    NPTS, DT"; none when the line holds them
// in no such form.
std::optional<CountLine> read_count_line(std::string_view line) {
  const size_t npts = find_no_case(line, "NPTS");
  const size_t dt = find_no_case(line, "DT");
  if (npts == std::string_view::npos || dt == std::string_view::npos) return std::nullopt;
  CountLine count;
  const auto nptsText = after_equals(line, npts, 4);
  const auto dtText = after_equals(line, dt, 2);
  if (nptsText && dtText) {
    if (whole_prefix(*nptsText, count.npts) && real_prefix(*dtText, count.dt)) return count;
    return std::nullopt;
  }
  if (nptsText || dtText) return std::nullopt;
  // Numbers first: the first two words, split at blanks and commas, read whole.
  std::vector<std::string_view> words;
  size_t begin = 0;
  while (begin < line.size() && words.size() < 2) {
    const size_t end = std::min(line.find_first_of(" \t,", begin), line.size());
    if (end > begin) words.push_back(line.substr(begin, end - begin));
    begin = end + 1;
  }
  if (words.size() == 2 && read_whole_number(words[0], count.npts) &&
      read_real_number(words[1], count.dt)) {
    return count;
  }
  return std::nullopt;
}

bool names_count_line(std::string_view line) {
  return contains_no_case(line, "NPTS") && contains_no_case(line, "DT");
}

// The quantities: the word line 3 names each by, the extension of its files' names.
struct Quantity {
  SectionKind kind;
  std::string_view word;
  std::string_view extension;
};
constexpr Quantity kQuantities[] = {{SectionKind::acceleration, "ACCELERATION", ".AT2"},
                                    {SectionKind::velocity, "VELOCITY", ".VT2"},
                                    {SectionKind::displacement, "DISPLACEMENT", ".DT2"}};

const Quantity* quantity_of_line(std::string_view line) {
  for (const Quantity& q : kQuantities) {
    if (contains_no_case(line, q.word)) return &q;
  }
  return nullptr;
}

// The quantity the name's extension stands for (a ".gz" after it dropped); none for another.
const Quantity* quantity_of_name(std::string_view input) {
  std::string_view name = base_name(input);
  if (name.size() > 3 && starts_no_case(name.substr(name.size() - 3), ".gz")) {
    name.remove_suffix(3);
  }
  for (const Quantity& q : kQuantities) {
    if (name.size() > q.extension.size() &&
        starts_no_case(name.substr(name.size() - q.extension.size()), q.extension)) {
      return &q;
    }
  }
  return nullptr;
}

// The unit after "UNITS OF" as written ("G", "CM/SEC"), and the unit of length it uses; false
// when the line names none.
bool read_units(std::string_view line, model::StatedUnits& units) {
  const size_t at = find_no_case(line, "UNITS OF");
  if (at == std::string_view::npos) return false;
  std::string_view rest = without_leading_blanks(line.substr(at + 8));
  const size_t end = std::min(rest.find_first_of(" \t,."), rest.size());
  rest = rest.substr(0, end);
  if (rest.empty()) return false;
  units.stated = std::string(rest);
  const std::string_view length = rest.substr(0, std::min(rest.find('/'), rest.size()));
  constexpr std::string_view kLengths[] = {"g", "cm", "mm", "m", "in", "ft"};
  for (std::string_view known : kLengths) {
    if (length.size() == known.size() && starts_no_case(length, known)) {
      units.length = std::string(known);
    }
  }
  return true;
}

// The component named by the last comma-separated item of the free-text line, when that item
// is a name of a direction (a trailing "(...)" dropped): "Example Station, 090" gives "090".
void read_component(std::string_view line, model::ChannelMetadata& metadata) {
  const size_t comma = line.rfind(',');
  std::string_view last = comma == std::string_view::npos ? line : line.substr(comma + 1);
  const size_t paren = last.find('(');
  if (paren != std::string_view::npos) last = last.substr(0, paren);
  last = trim_blanks(last);
  const Orientation orientation = orientation_of_component(last);
  if (!orientation.known()) return;
  metadata.component = std::string(last);
  metadata.azimuth = orientation.azimuth;
  metadata.horizontal = orientation.horizontal;
}

}  // namespace

bool looks_like_peer(std::string_view head) {
  std::string_view line;
  if (!head_line(head, 1, line)) return false;
  if (!contains_no_case(line, "PEER") && !contains_no_case(line, "PACIFIC ENGINEERING")) {
    return false;
  }
  if (!head_line(head, kUnitsLine, line) || !contains_no_case(line, "UNITS OF")) return false;
  for (size_t n = 1; n <= kRecognitionLines && head_line(head, n, line); ++n) {
    if (names_count_line(line)) return true;
  }
  return false;
}

model::ReadResult read_peer(std::string_view text, const std::string& input) {
  model::ReadResult result;
  model::Record& record = result.record;
  record.input = input;
  record.format = "peer";
  record.volume = 2;

  // The header: normally four lines; a count line found later moves the data down with it.
  TextLines lines(text);
  std::vector<std::string_view> header;
  std::string_view line;
  std::optional<CountLine> count;
  while (header.size() < kCountSearchLines && lines.next(line)) {
    header.push_back(line);
    if (header.size() < kCountLine || !names_count_line(line)) continue;
    count = read_count_line(line);
    if (!count) {
      return model::layout_failure(
          result, lines.number(),
          "the count of values and the interval: \"NPTS= n, DT= s SEC\" or \"n s NPTS, DT\"");
    }
    break;
  }
  if (!count) {
    return model::layout_failure(result, std::min(lines.number() + 1, kCountLine),
                                 "the line of the count of values and the interval (NPTS, DT)");
  }
  const size_t countLine = lines.number();
  if (count->npts <= 0)
    return model::layout_failure(result, countLine, "a count of values (NPTS) above 0");
  if (!(count->dt > 0) || !std::isfinite(count->dt)) {
    return model::layout_failure(result, countLine, "an interval (DT) above 0 seconds");
  }

  model::Channel& channel = record.channels.emplace_back();
  channel.staChn = 1;
  channel.volume = 2;
  for (std::string_view kept : header) channel.textHeader.emplace_back(kept);
  size_t unitsLine = 0;
  for (size_t i = 0; i + 1 < header.size() && unitsLine == 0; ++i) {
    if (contains_no_case(header[i], "UNITS OF")) unitsLine = i + 1;
  }
  const std::string_view unitsText = unitsLine == 0 ? std::string_view() : header[unitsLine - 1];
  const Quantity* quantity = quantity_of_line(unitsText);
  if (quantity == nullptr || !read_units(unitsText, channel.units)) {
    return model::layout_failure(
        result, unitsLine == 0 ? kUnitsLine : unitsLine,
        "the quantity and its unit: ACCELERATION, VELOCITY or DISPLACEMENT ... IN UNITS "
        "OF G, CM/S or CM");
  }
  const Quantity* named = quantity_of_name(input);
  if (named != nullptr && named != quantity) {
    model::tolerate(result, unitsLine,
                    std::string(quantity->word) + ", read as such; the name's " +
                        std::string(named->extension) + " says " + std::string(named->word));
  }
  if (countLine != kCountLine) {
    model::tolerate(result, countLine,
                    "NPTS and DT here, not on line " + std::to_string(kCountLine) +
                        "; the values read after it");
  }
  if (header.size() > 1) read_component(header[1], channel.metadata);

  model::Section& section = channel.sections.emplace_back();
  section.kind = quantity->kind;
  section.dt = count->dt;
  section.count = static_cast<size_t>(count->npts);
  // The count is the file's word: what is kept for it is bounded by the text's own size.
  const size_t expected = std::min(section.count, text.size() / 2 + 1);
  section.values.reserve(expected);
  ValueTexts texts(kPeerValueWidth, expected);
  while (lines.next(line)) {
    LineTokens tokens(line);
    std::string_view token;
    while (tokens.next(token)) {
      if (section.values.size() == section.count) {
        model::keep_texts(section, texts);
        return model::layout_failure(
            result, lines.number(),
            std::to_string(section.count) + " values as NPTS says, not more");
      }
      double value = 0;
      bool plain = false;
      if (!read_real_number(token, value, 0, plain)) {
        value = std::numeric_limits<double>::quiet_NaN();
        record.badValues.push_back(
            {lines.number(), channel.staChn, section.kind, std::string(token)});
      }
      section.values.push_back(value);
      texts.add(token, plain);
    }
  }
  model::keep_texts(section, texts);
  if (section.values.size() < section.count) {
    return model::layout_failure(result, lines.number() + 1,
                                 std::to_string(section.count) +
                                     " values as NPTS says, but the file ends after " +
                                     std::to_string(section.values.size()));
  }
  return result;
}

}  // namespace tabulex
