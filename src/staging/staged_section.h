#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "staging/line_shape.h"
#include "staging/value_sink.h"
#include "support/run.h"

namespace tabulex {

// Where one data section of a digital record lies in the input's data (TextFile::data), as the
// channel scan found it, so that the column assembly takes its values from there: nothing of
// the values is kept or written anywhere in between.
struct StagedSection {
  size_t offset = 0;  // of the section's first data line
  // The length of each data line but the last, LF included, when they all have one length and
  // end in LF alone; 0 when they differ or there is one line (the lines are then found one by
  // one).
  size_t stride = 0;
  int npts = 0;
  int nperline = 0;
  int width = 0;  // of a value field
  int impliedDecimals = 0;
  // Some data line holds a field that is written otherwise than it stands (NaN, or the number
  // it means): the assembly looks at each line again.
  bool rewritten = false;
  // The widest value text: the field width, or more when a field needed it.
  int widest = 0;
};

// The section's label in traces and messages: the kind, "_chn." and the channel number in three
// digits ("A_chn.001"); empty for a kind other than "V0", "A1", "A", "V", "D" (trailing blanks
// ignored). It is the name the values of the section were once staged under.
std::string chn_tmpfile_name(std::string_view avd, int Chn);

// Stages one data section of a digital record (its traces keep the routine's old name,
// write_chn_tmpfile, and its label): reads the section's data lines from the input on
// `lu`, `nperline` values to a line (the last line holds the rest) in fields of the width that
// `readFormt` gives, and returns where they lie. The input is left at the line after the section;
// a section of 0 values reads nothing. Any failure ends the run through nerrmsg.
// Every field that is no number (read_value_field) is reported (report_bad_value); the column
// files show it as NaN, right-justified in the field's columns (3 at least). A field whose
// written form other readers take otherwise (needs_plain_form) is shown as the number it means
// (put_plain_number), in more columns only when it needs them. When `sink` is given, the numbers
// of the fields go to it a data line at a time, the digits without a point carrying
// `impliedDecimals` decimals, and so do the bad values.
StagedSection stage_section_values(Run& run, std::string_view avd, int lu, int npts, int nperline,
                                   int Chn, std::string_view readFormt, std::string_view writeFormt,
                                   int ktest, int impliedDecimals = 0, ValueSink* sink = nullptr);

// One data line of a staged section as the column assembly takes it: `nFields` fields of
// `width` columns side by side in `fields` when every one stands as it is, else the value texts
// one after another, each followed by LF.
struct StagedLine {
  const char* fields = nullptr;
  std::string_view texts;
  int nFields = 0;
};

// Hands out the data lines of a staged section in order, from the input's data `data`, which
// holds the whole section.
class StagedLines {
 public:
  StagedLines(std::string_view data, const StagedSection& section);
  // The next data line; nFields 0 once the section is done.
  StagedLine next();
  // The next data lines, at most `most` of them, when they are whole lines of fields that stand
  // as they are, `stride` apart (none is the last line): the first line's fields, `lines` set to
  // their number. Null, with `lines` 0, when the next line is not such a line.
  const char* next_plain_lines(int most, int& lines) {
    lines = plain_ ? std::min(most, nLines_ - 1 - line_) : 0;
    if (lines <= 0) {
      lines = 0;
      return nullptr;
    }
    const char* first = data_.data() + at_;
    at_ += static_cast<size_t>(lines) * section_.stride;
    line_ += lines;
    return first;
  }
  size_t stride() const { return section_.stride; }
  // Where the lines not yet handed out begin in `data`.
  size_t offset() const { return at_; }

 private:
  std::string_view data_;
  StagedSection section_;
  size_t at_;
  int line_ = 0;
  int nLines_;
  bool plain_ = false;  // the lines before the last are whole and stand as they are
  FieldGrid fullLine_;  // of a full line and of the last, for a section with lines rewritten
  FieldGrid lastLine_;
  std::string scratch_;
};

}  // namespace tabulex
