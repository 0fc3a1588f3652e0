#include "staging/staged_section.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "formats/decimal_number.h"
#include "formats/fields.h"
#include "formats/value_field.h"
#include "staging/bad_value_report.h"
#include "staging/field_check.h"
#include "staging/fixed_width.h"
#include "staging/parse_format.h"
#include "staging/plain_lines.h"
#include "staging/plain_number.h"
#include "staging/simple_numbers.h"
#include "support/nerrmsg.h"
#include "support/stop.h"
#include "support/text_util.h"

namespace tabulex {

namespace {

// Line numbers in the read and write error messages stand in 4 columns.
constexpr int kLineNumberWidth = 4;
// The traces show the format texts and the file name as 10 characters each.
constexpr size_t kShownTextWidth = 10;

// Ends the run for data line `i` of the section. `where`, when given, follows the error line:
// where in the input the reader was.
[[noreturn]] void line_error(Run& run, int i, std::string_view where = {}) {
  nerrmsg_fatal(run, "Rd err, line=" + right(i, kLineNumberWidth), where);
}

// Copies one data line's `nFields` fields of `width` columns to `out`, each on a line of its own:
// the field's characters, blank-padded where the data line is shorter. W is the width when it is
// fixed at compile time, else 0. (The value texts as the column assembly takes them.)
template <size_t W>
void put_fields(std::string_view line, int nFields, size_t width, char* out) {
  const size_t w = W != 0 ? W : width;
  const size_t n = static_cast<size_t>(nFields);
  if (line.size() >= n * w) {  // the usual case: every field is there whole
    const char* in = line.data();
    for (size_t k = 0; k < n; ++k, in += w, out += w + 1) {
      std::memcpy(out, in, w);
      out[w] = '\n';
    }
    return;
  }
  for (size_t k = 0; k < n; ++k, out += w + 1) {
    const std::string_view field = field_at(line, k, w);
    if (!field.empty()) std::memcpy(out, field.data(), field.size());
    std::memset(out + field.size(), ' ', w - field.size());
    out[w] = '\n';
  }
}

// Replaces a staged field that is no number by NaN right-justified in its `width` columns, so
// that a reader splitting rows on blanks finds a number in every column. A field narrower than
// NaN is left to put_plain_forms, which widens it.
void put_nan(char* field, size_t width) {
  constexpr std::string_view kNan = "NaN";
  if (width < kNan.size()) return;
  std::memset(field, ' ', width);
  std::memcpy(field + width - kNan.size(), kNan.data(), kNan.size());
}

// Where the values of a section come from and where their numbers go.
struct SectionValuesSink {
  int Chn;
  std::string_view avd;
  int impliedDecimals;
  ValueSink* sink;  // null when no one asked for the numbers
};

// The numbers of one data line, gathered to go to the sink in one call.
class LineNumbers {
 public:
  explicit LineNumbers(size_t fields) : digits_(fields) {}

  // Every value is taken with the decimals of the line's first, so that a consumer divides only
  // where it must; a value with other decimals turns the line so far into numbers (decimals 0).
  [[gnu::always_inline]] void add(double digits, int decimals) {
    if (filled_ == 0) decimals_ = decimals;
    if (decimals != decimals_) {
      if (decimals_ != 0) {
        for (size_t i = 0; i < filled_; ++i) digits_[i] = decimal_number(digits_[i], decimals_);
        decimals_ = 0;
      }
      digits = decimal_number(digits, decimals);
    }
    digits_[filled_++] = digits;
  }
  void hand_over(ValueSink& sink) {
    sink.values(ValueBlock{std::span<const double>(digits_.data(), filled_), decimals_});
    filled_ = 0;
  }

 private:
  std::vector<double> digits_;
  size_t filled_ = 0;
  int decimals_ = 0;
};

// The numbers of a data line's fields, NaN for a field that is no number; `bad` is called for
// the same fields as check_fields calls it for. Nearly every line is read whole (its shape
// checked on its column masks, its numbers from its digits at once); the others field by field.
template <size_t W, typename Bad>
LineShape take_numbers(std::string_view line, const FieldGrid& grid, int nFields, size_t width,
                       const SectionValuesSink& sink, LineNumbers& numbers, Bad&& bad) {
  LineShape shape;
  if (grid.span != 0) {
    shape = line_shape(line, grid);
    if (shape.simple && take_simple_numbers<W>(
                            line, shape.point, grid, sink.impliedDecimals,
                            [&](double digits, int decimals) { numbers.add(digits, decimals); })) {
      numbers.hand_over(*sink.sink);
      return shape;
    }
  }
  for (size_t k = 0; k < static_cast<size_t>(nFields); ++k) {
    const std::string_view field = field_at(line, k, width);
    double number = 0;
    if (!read_value_field(field, sink.impliedDecimals, &number)) {
      std::string text(field);
      text.resize(width, ' ');
      bad(k, std::string_view(text));
    }
    numbers.add(number, 0);
  }
  numbers.hand_over(*sink.sink);
  return shape;
}

// True when each of the first `nFields` fields of `grid` holds a point, as `shape` found them.
bool every_field_has_point(const LineShape& shape, const FieldGrid& grid, int nFields) {
  const LineBits field =
      grid.width >= kLineShapeColumns ? ~LineBits{0} : (LineBits{1} << grid.width) - 1;
  for (size_t k = 0; k < static_cast<size_t>(nFields); ++k) {
    if (((shape.point >> (k * grid.width)) & field) == 0) return false;
  }
  return true;
}

// Whether a staged line may hold a field to write again: any line that is not plain numbers,
// and under a format that implies decimals a line with a field without a point.
bool may_need_plain_forms(const LineShape& shape, const FieldGrid& grid, int nFields,
                          int impliedDecimals) {
  if (!shape.simple) return true;
  return impliedDecimals > 0 && !every_field_has_point(shape, grid, nFields);
}

// Writes again, in place, the staged fields (`nFields` of `width` columns, each with its LF, at
// `values`) that needs_plain_form finds, as put_plain_number writes them; a field that is no
// number in fewer columns than NaN becomes NaN. When a text is wider than the field, the whole
// staged line is returned instead, every field in the width of its own text; else it is empty.
// `widest` grows to the widest text.
std::string put_plain_forms(char* values, int nFields, size_t width, int impliedDecimals,
                            size_t& widest) {
  constexpr std::string_view kNan = "NaN";
  std::string wide;
  char text[kPlainNumberRoom];
  for (size_t k = 0; k < static_cast<size_t>(nFields); ++k) {
    char* at = values + k * (width + 1);
    const std::string_view field(at, width);
    double value = 0;
    size_t n = 0;
    if (read_value_field(field, impliedDecimals, &value)) {
      if (!needs_plain_form(field, impliedDecimals)) continue;
      n = put_plain_number(value, width, text);
    } else if (width < kNan.size()) {
      std::memcpy(text, kNan.data(), kNan.size());
      n = kNan.size();
    } else {
      continue;  // put_nan wrote NaN in its columns
    }
    widest = std::max(widest, n);
    if (n == width && wide.empty()) {
      std::memcpy(at, text, n);
      continue;
    }
    if (wide.empty()) wide.assign(values, static_cast<size_t>(nFields) * (width + 1));
    wide.replace(wide.size() - static_cast<size_t>(nFields - static_cast<int>(k)) * (width + 1),
                 width, text, n);
  }
  return wide;
}

// The value texts of data line `line`, `nFields` fields of `width` columns, each followed by LF,
// in `texts`: every field that is no number NaN, and the fields that needs_plain_form finds as
// put_plain_number writes them. `widest` grows to the widest text.
void put_staged_texts(std::string_view line, int nFields, size_t width, int impliedDecimals,
                      std::string& texts, size_t& widest) {
  const size_t size = static_cast<size_t>(nFields) * (width + 1);
  texts.resize(size);
  char* values = texts.data();
  put_fields<0>(line, nFields, width, values);
  for (size_t k = 0; k < static_cast<size_t>(nFields); ++k) {
    char* field = values + k * (width + 1);
    if (!read_value_field(std::string_view(field, width), impliedDecimals, nullptr)) {
      put_nan(field, width);
    }
  }
  std::string wide = put_plain_forms(values, nFields, width, impliedDecimals, widest);
  if (!wide.empty()) texts = std::move(wide);
}

// Reads the `npts` values of the section from `in`, one line per data line, and checks each;
// notes in `section` where the lines lie and whether any is written otherwise.
void stage_values(Run& run, TextFile* in, int npts, int nperline, std::string_view readFormt,
                  std::string_view writeFormt, const SectionValuesSink& sink,
                  StagedSection& section) {
  int count = 0;
  int width = 0;
  int writeWidth = 0;
  if (in == nullptr || nperline <= 0 || !read_format_fields(readFormt, count, width) ||
      !write_format_width(writeFormt, writeWidth) || writeWidth != width) {
    line_error(run, 1);
  }

  const int nLines = (npts - 1) / nperline + 1;
  const size_t fieldWidth = static_cast<size_t>(width);
  const int lastCount = npts - (nLines - 1) * nperline;
  const FieldGrid fullLine = field_grid(static_cast<size_t>(nperline), fieldWidth);
  const FieldGrid lastLine = field_grid(static_cast<size_t>(lastCount), fieldWidth);
  LineNumbers numbers(sink.sink != nullptr ? static_cast<size_t>(nperline) : 0);
  size_t widest = fieldWidth;
  std::string texts;
  section.offset = in->offset();
  section.width = width;
  bool equalLines = true;
  with_fixed_width(fieldWidth, [&]<size_t W>() {
    std::string_view line;
    for (int i = 1; i <= nLines; ++i) {
      const int nFields = i < nLines ? nperline : lastCount;
      const FieldGrid& grid = i < nLines ? fullLine : lastLine;
      const size_t start = in->offset();
      // Most sections are full lines of plain numbers: they are checked a run at a time.
      if (kCheckValues && sink.sink == nullptr && i < nLines) {
        const std::string_view data = in->data();
        const size_t n =
            count_plain_lines(data.data() + start, data.size() - start,
                              static_cast<size_t>(nLines - i), grid, sink.impliedDecimals > 0);
        if (n > 0) {
          in->take_lines(n, grid.span);
          if (i == 1) section.stride = grid.span + 1;
          equalLines &= grid.span + 1 == section.stride;
          i += static_cast<int>(n) - 1;
          continue;
        }
      }
      // A line of plain numbers that ends where its fields do: the check of its characters
      // finds that no line end stands inside it, so it needs no search of its own.
      if (kCheckValues && sink.sink == nullptr && grid.span != 0 &&
          in->peek_line_of(grid.span, line)) {
        const LineShape shape = line_shape(line, grid);
        if (shape.simple) {
          in->take_line(grid.span);
          if (i == 1) section.stride = grid.span + 1;
          if (i < nLines) equalLines &= grid.span + 1 == section.stride;
          if (may_need_plain_forms(shape, grid, nFields, sink.impliedDecimals)) {
            section.rewritten = true;
            put_staged_texts(line, nFields, fieldWidth, sink.impliedDecimals, texts, widest);
          }
          continue;
        }
      }
      const ReadStatus status = in->read_line(line);
      if (status != ReadStatus::ok) {
        const std::string where =
            data_line_not_read(run, *in, status == ReadStatus::end_of_file, sink.Chn, sink.avd);
        line_error(run, i, where);
      }
      // Lines of one length, each ending in LF alone, are found again by their number.
      const size_t length = in->offset() - start;
      if (i == 1) section.stride = length;
      if (i < nLines) equalLines &= length == section.stride && length == line.size() + 1;
      bool anyBad = false;
      const auto bad = [&](size_t k, std::string_view text) {
        anyBad = true;
        report_bad_value(run, sink.Chn, sink.avd, in->lines_read(), text,
                         {k + 1, static_cast<size_t>(nFields)});
        if (sink.sink != nullptr) {
          sink.sink->bad_value({in->lines_read(), sink.Chn,
                                section_kind(sink.avd).value_or(SectionKind::acceleration), text});
        }
      };
      LineShape shape;
      if (sink.sink != nullptr) {
        shape = take_numbers<W>(line, grid, nFields, W != 0 ? W : fieldWidth, sink, numbers, bad);
      } else if (kCheckValues) {
        shape = check_fields(line, grid, nFields, W != 0 ? W : fieldWidth, bad);
      }
      if (kCheckValues &&
          (anyBad || may_need_plain_forms(shape, grid, nFields, sink.impliedDecimals))) {
        section.rewritten = true;
        put_staged_texts(line, nFields, fieldWidth, sink.impliedDecimals, texts, widest);
      }
    }
  });
  if (!equalLines || nLines == 1) section.stride = 0;
  section.widest = static_cast<int>(widest);
}

}  // namespace

std::string chn_tmpfile_name(std::string_view avd, int Chn) {
  const std::optional<SectionKind> kind = section_kind(trim_right(avd));
  if (!kind) return {};
  return std::string(section_text(*kind)) + "_chn." + three_digits(Chn);
}

StagedSection stage_section_values(Run& run, std::string_view avd, int lu, int npts, int nperline,
                                   int Chn, std::string_view readFormt, std::string_view writeFormt,
                                   int ktest, int impliedDecimals, ValueSink* sink) {
  if (ktest > 0) {
    run.console.write_line(">>In write_chn_tmpfile: Chn,pts,pts/ln=" + right(Chn, 4) +
                           right(npts, 7) + right(nperline, 4) +
                           " read,writFormts=" + padded(readFormt, kShownTextWidth) + " " +
                           padded(writeFormt, kShownTextWidth));
  }
  const std::string name = chn_tmpfile_name(avd, Chn);
  if (name.empty()) {
    throw Stop::failure("*Unknown kind of data in write_chn_tmpfile: " + std::string(avd) +
                        "; Stop");
  }

  StagedSection section;
  section.npts = std::max(npts, 0);
  section.nperline = nperline;
  section.impliedDecimals = impliedDecimals;
  if (TextFile* in = run.units.file(lu)) section.offset = in->offset();
  if (npts > 0) {
    stage_values(run, run.units.file(lu), npts, nperline, readFormt, writeFormt,
                 SectionValuesSink{Chn, trim_right(avd), impliedDecimals, sink}, section);
  }

  if (ktest > 0) {
    run.console.write_line("<<Lv write_chn_tmpfile, file " + padded(name, kShownTextWidth));
  }
  return section;
}

StagedLines::StagedLines(std::string_view data, const StagedSection& section)
    : data_(data),
      section_(section),
      at_(section.offset),
      nLines_(section.npts > 0 && section.nperline > 0 ? (section.npts - 1) / section.nperline + 1
                                                       : 0) {
  const size_t fullLength = static_cast<size_t>(section.nperline) * section.width;
  plain_ = !section.rewritten && section.stride > fullLength &&
           section.offset + static_cast<size_t>(std::max(nLines_ - 1, 0)) * section.stride <=
               data.size();
  if (nLines_ == 0 || !section.rewritten) return;
  const size_t width = static_cast<size_t>(section.width);
  fullLine_ = field_grid(static_cast<size_t>(section.nperline), width);
  lastLine_ =
      field_grid(static_cast<size_t>(section.npts - (nLines_ - 1) * section.nperline), width);
}

StagedLine StagedLines::next() {
  if (line_ >= nLines_ || at_ > data_.size()) return {};
  ++line_;
  const int nFields =
      line_ < nLines_ ? section_.nperline : section_.npts - (nLines_ - 1) * section_.nperline;
  // The line: by its length when the lines have one, else up to its LF (a CR before it is no
  // part of it), or to the end of the data for a last line without LF.
  const char* begin = data_.data() + at_;
  size_t length = 0;
  if (section_.stride != 0 && line_ < nLines_ && at_ + section_.stride <= data_.size()) {
    length = section_.stride - 1;
    at_ += section_.stride;
  } else {
    const void* lf = std::memchr(begin, '\n', data_.size() - at_);
    length = lf == nullptr ? data_.size() - at_
                           : static_cast<size_t>(static_cast<const char*>(lf) - begin);
    at_ += lf == nullptr ? length : length + 1;
    if (length > 0 && begin[length - 1] == '\r') --length;
  }
  const std::string_view line(begin, length);
  const size_t width = static_cast<size_t>(section_.width);
  if (!section_.rewritten && line.size() >= static_cast<size_t>(nFields) * width) {
    return {line.data(), {}, nFields};
  }
  size_t widest = width;
  if (section_.rewritten && kCheckValues) {
    // Most lines of such a section are plain numbers still: one look at the line tells.
    const FieldGrid& grid = line_ < nLines_ ? fullLine_ : lastLine_;
    if (grid.span != 0 && line.size() >= static_cast<size_t>(nFields) * width &&
        !may_need_plain_forms(line_shape(line, grid), grid, nFields, section_.impliedDecimals)) {
      return {line.data(), {}, nFields};
    }
    put_staged_texts(line, nFields, width, section_.impliedDecimals, scratch_, widest);
  } else {
    scratch_.resize(static_cast<size_t>(nFields) * (width + 1));
    put_fields<0>(line, nFields, width, scratch_.data());
  }
  return {nullptr, scratch_, nFields};
}

}  // namespace tabulex
