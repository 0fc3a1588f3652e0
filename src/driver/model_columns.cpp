#include "driver/model_columns.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "driver/scan_bookkeeping.h"
#include "staging/column_file.h"
#include "staging/decimal_field.h"
#include "staging/time_column.h"
#include "support/kept_unit.h"
#include "support/mesag.h"
#include "support/open_output.h"
#include "support/stop.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

constexpr std::string_view kNaNText = "NaN";

// Per kind: extension, label in the heading, gap before the label, word in the closing message;
// as the program's own column files have them.
struct ModelColumnKind {
  SectionKind kind;
  std::string_view extension;
  std::string_view label;
  std::string_view gap;
  std::string_view word;
};

constexpr ModelColumnKind kModelKinds[] = {
    {SectionKind::raw, ".vc0", "V0", " ", "V0   "},
    {SectionKind::uncorrected, ".ac1", "A1", "  ", "accel"},
    {SectionKind::acceleration, ".acc", " A", "   ", "accel"},
    {SectionKind::velocity, ".vel", " V", "   ", "veloc"},
    {SectionKind::displacement, ".dis", " D", "   ", "displ"},
};

const ModelColumnKind& model_kind(SectionKind kind) {
  for (const ModelColumnKind& k : kModelKinds) {
    if (k.kind == kind) return k;
  }
  return kModelKinds[0];
}

// The field's characters when they read, whole, as `value` itself in the plain notations every
// loader shares: digits, a point, an exponent written with E. A field with a point in that form
// reads as the reader read it, the nearest double; one without a point may have had decimals
// implied, so its number is compared.
bool reads_as(std::string_view field, double value) {
  if (field.empty()) return false;
  bool point = false;
  bool exponent = false;
  for (size_t i = 0; i < field.size(); ++i) {
    const char c = field[i];
    if (c >= '0' && c <= '9') continue;
    if (c == '.' && !point && !exponent) {
      point = true;
    } else if ((c == 'E' || c == 'e') && !exponent && i > 0) {
      exponent = true;
    } else if ((c == '+' || c == '-') && (i == 0 || field[i - 1] == 'E' || field[i - 1] == 'e')) {
      continue;
    } else {
      return false;
    }
  }
  if (point) return true;
  const char* begin = field.data() + (field.front() == '+' ? 1 : 0);
  double read = 0;
  const auto [end, ec] = std::from_chars(begin, field.data() + field.size(), read);
  return ec == std::errc() && end == field.data() + field.size() && read == value;
}

// Room for the shortest text of any double.
using NumberText = std::array<char, 32>;

// Value `i`'s text (see column_value_text): a view of the section's texts, or of `room`.
std::string_view value_text(const model::Section& section, size_t i, NumberText& room) {
  if (i >= section.values.size() || std::isnan(section.values[i])) return kNaNText;
  const double value = section.values[i];
  const size_t w = section.textWidth;
  if (w > 0 && (i + 1) * w <= section.texts.size()) {
    // Fields stand right-justified; one with a blank inside or after it is no plain number.
    const char* start = section.texts.data() + i * w;
    size_t lead = 0;
    while (lead < w && start[lead] == ' ') ++lead;
    const std::string_view field(start + lead, w - lead);
    if (reads_as(field, value)) return field;
  }
  const auto [end, ec] = std::to_chars(room.data(), room.data() + room.size(), value);
  return ec == std::errc() ? std::string_view(room.data(), static_cast<size_t>(end - room.data()))
                           : kNaNText;
}

// A section whose texts its reader vouches for: each field is copied as it stands, unchecked.
bool copies_unchecked(const model::Section& section) {
  return section.plainTexts && section.textWidth > 0 &&
         section.texts.size() == section.values.size() * section.textWidth &&
         section.longestText <= section.textWidth;
}

// Value `i` of such a section for a column `width` wide: the last characters of its field's
// columns, blanks and all, since the field stands right-justified in them as in the column.
// No such value is NaN (a field that is no number is not plain): the values are not looked at.
std::string_view vouched_text(const model::Section& section, size_t i, size_t width) {
  if (i >= section.values.size()) return kNaNText;
  const size_t w = section.textWidth;
  const size_t shown = std::min(w, width);
  return std::string_view(section.texts.data() + (i + 1) * w - shown, shown);
}

// Writes the time of each row into out[0, time.width()) as the program's own column files do.
// In a column of 3 decimals most rows have the whole seconds of the row before: they take its
// whole part, and only their thousandths are written.
class TimeWriter {
 public:
  explicit TimeWriter(const TimeColumn& time) : time_(time) {}

  void put(char* out, size_t r) {
    if (time_.decimals != kTimeDecimals) {
      std::memset(out, ' ', time_.width());
      if (!put_units_text(time_.units(static_cast<int64_t>(r)), time_.decimals, out + time_.width(),
                          time_.width())) {
        std::memset(out, '*', time_.width());
      }
      return;
    }
    const float t = static_cast<float>(r) * time_.dt;
    // The float times 1000 is exact in a double, and rint rounds a half to even as the text
    // does: the thousandths the text shows. A negative time (a "-" even at 0) goes the long way.
    const double thousandths = std::rint(static_cast<double>(t) * 1000.0);
    const bool shown = !std::signbit(t) && thousandths < kLargestThousandths;
    const uint64_t n = shown ? static_cast<uint64_t>(thousandths) : 0;
    if (shown && known_ && n / 1000 == whole_) {
      std::memcpy(out, last_, kWholeWidth);
      const unsigned fraction = static_cast<unsigned>(n % 1000);
      out[kWholeWidth] = '.';
      out[kWholeWidth + 1] = static_cast<char>('0' + fraction / 100);
      out[kWholeWidth + 2] = static_cast<char>('0' + fraction / 10 % 10);
      out[kWholeWidth + 3] = static_cast<char>('0' + fraction % 10);
      return;
    }
    put_decimal_field<kTimeWidth>(t, out);
    known_ = shown;
    whole_ = n / 1000;
    std::memcpy(last_, out, kWholeWidth);
  }

 private:
  // The whole part's room in the 8 columns: "9999" of "9999.999"; a larger time is "********".
  static constexpr size_t kWholeWidth = kTimeWidth - 4;
  static constexpr double kLargestThousandths = 1e7;

  const TimeColumn& time_;
  bool known_ = false;
  uint64_t whole_ = 0;
  char last_[kWholeWidth] = {};
};

}  // namespace

std::string column_value_text(const model::Section& section, size_t i) {
  NumberText room;
  return std::string(value_text(section, i, room));
}

bool write_model_columns(Run& run, const std::string& stem,
                         const std::vector<model::Channel>& channels, SectionKind kind) {
  std::vector<const model::Section*> sections;
  std::vector<int> staChn;
  for (const model::Channel& channel : channels) {
    if (const model::Section* s = channel.section(kind)) {
      sections.push_back(s);
      staChn.push_back(channel.staChn);
    }
  }
  if (sections.empty()) return false;
  const ModelColumnKind& k = model_kind(kind);
  const std::string name = stem + std::string(k.extension);
  const double dt = sections.front()->dt;
  for (const model::Section* s : sections) {
    if (std::fabs(s->dt - dt) > kDtTol) {
      throw Stop::failure("*Channels of unequal sampling intervals in " + name + "; Stop");
    }
  }

  size_t rows = 0;
  for (const model::Section* s : sections) rows = std::max(rows, s->values.size());
  // The column is as wide as its widest text: found first. A copied field is remembered by
  // where it lies in its section's texts (length 0: any other text, made again when written).
  struct Piece {
    uint8_t lead = 0;
    uint8_t length = 0;
  };
  NumberText room;
  size_t width = kNaNText.size();
  std::vector<std::vector<Piece>> pieces(sections.size());
  std::vector<bool> vouched(sections.size());
  for (size_t c = 0; c < sections.size(); ++c) {
    const model::Section& section = *sections[c];
    vouched[c] = copies_unchecked(section);
    if (vouched[c]) {
      width = std::max(width, section.longestText);
      continue;
    }
    const bool small = section.textWidth <= UINT8_MAX;
    if (small) pieces[c].resize(rows);
    for (size_t r = 0; r < rows; ++r) {
      const std::string_view text = value_text(section, r, room);
      width = std::max(width, text.size());
      const char* fields = section.texts.data();
      if (small && text.data() >= fields && text.data() < fields + section.texts.size()) {
        pieces[c][r] = {static_cast<uint8_t>(text.data() - fields - r * section.textWidth),
                        static_cast<uint8_t>(text.size())};
      }
    }
  }

  const TimeColumn time = time_column(static_cast<float>(dt), "", 1.0f);
  TimeWriter times(time);
  const int lu = kept_unit(run, "column file");
  TextFile* out = open_output(run, lu, name);
  if (out == nullptr) throw Stop::failure("*Couldnt open column file " + name + "; Stop");
  run.writtenOutputs.push_back(name);
  std::string line = std::string(time.width() - kTimeWidth, ' ') + "    Time ";
  for (int chn : staChn) {
    line.append(k.gap).append(k.label).append("_ch").append(three_digits(chn));
  }
  bool written = out->write_line(line);
  // A row: the time, a blank, then per channel the value right-justified after a blank, LF.
  const size_t length = time.width() + 1 + sections.size() * (width + 1) + 1;
  for (size_t r = 0; r < rows && written; ++r) {
    char* row = out->write_space(length);
    if (row == nullptr) {
      written = false;
      break;
    }
    std::memset(row, ' ', length - 1);
    times.put(row, r);
    char* end = row + time.width() + 1;
    for (size_t c = 0; c < sections.size(); ++c) {
      end += width + 1;
      const model::Section& section = *sections[c];
      const Piece piece = pieces[c].empty() ? Piece() : pieces[c][r];
      const std::string_view value =
          vouched[c] ? vouched_text(section, r, width)
          : piece.length > 0
              ? std::string_view(section.texts.data() + r * section.textWidth + piece.lead,
                                 piece.length)
              : value_text(section, r, room);
      std::memcpy(end - value.size(), value.data(), value.size());
    }
    *end = '\n';
    written = out->commit(length);
  }
  if (!run.units.close(lu) || !written) {
    remove_unfinished_output(run, name);
    throw Stop::failure("*Error writing column file " + name + "; Stop");
  }
  std::vector<int> counts;
  for (const model::Section* s : sections) counts.push_back(static_cast<int>(s->values.size()));
  tell_short_channels(run, name, staChn, counts, static_cast<int>(rows));
  mesag(run,
        "File " + name + " written with" + right(static_cast<long long>(sections.size()), 3) +
            " columns of " + std::string(k.word) + " data, and time in Col 1.",
        kScreenAndFile);
  return true;
}

}  // namespace tabulex
