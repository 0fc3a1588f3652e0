#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "support/data_kinds.h"

namespace tabulex {

// What the converter reports as it reads a record, for whoever wants more of it than the column
// files: every value (the record model), an envelope (a drawing), or nothing (no sink at all:
// the plain conversion keeps no values). Calls come in the order of the file: a channel's start,
// its headers, then each section's start, its values a data line at a time, its end; or its film
// pairs; or its spectra. Values never cost a call each.

struct ChannelStart {
  int staChn = 0;
  int volume = 0;
  bool film = false;
};

// A channel's headers as read: the text lines, and the integer and real headers both as their
// lines and as numbers.
struct HeaderBlock {
  std::span<const std::string> text;
  std::span<const std::string> intLines;
  std::span<const int> ints;
  std::span<const std::string> realLines;
  std::span<const float> reals;
};

struct SectionStart {
  SectionKind kind = SectionKind::acceleration;
  double dt = 0;     // seconds
  size_t count = 0;  // the values the header announces
};

// The values of one data line: value i is digits[i] / 10^decimals (0 to 22 decimals), so that a
// consumer that only compares values divides none but those it keeps. A field that is no number
// is NaN.
struct ValueBlock {
  std::span<const double> digits;
  int decimals = 0;
};

// One spectrum of a channel: values[d * periods.size() + p] at damping d and period p.
struct SpectrumBlock {
  SpectrumKind kind = SpectrumKind::Sa;
  std::span<const double> periods;
  std::span<const double> dampings;  // fractions: 0.05 is 5 %
  std::span<const double> values;
};

// A data field that is no number: the input's line, the channel, the section, the field.
struct BadValueReport {
  size_t line = 0;
  int staChn = 0;
  SectionKind section = SectionKind::acceleration;
  std::string_view text;
};

class ValueSink {
 public:
  virtual ~ValueSink() = default;
  // The input as given and the stem of its output names, before anything is read.
  virtual void input(std::string_view path, std::string_view stem) = 0;
  // The name of the reader that reads it ("relmo" for the program's own files).
  virtual void format(std::string_view name) = 0;
  virtual void channel(const ChannelStart& start) = 0;
  virtual void headers(const HeaderBlock& headers) = 0;
  virtual void section(const SectionStart& start) = 0;
  // Whether the values of a section of this kind are wanted. The converter reads those of one
  // that is not as the plain conversion does, reporting only its start, end and nothing between.
  virtual bool wants_values(SectionKind) const { return true; }
  virtual void values(const ValueBlock& block) = 0;
  virtual void section_end() = 0;
  // A stretch of a film channel's time/value pairs.
  virtual void film_pairs(std::span<const double> times, std::span<const double> values) = 0;
  virtual void spectrum(const SpectrumBlock& spectrum) = 0;
  virtual void bad_value(const BadValueReport& bad) = 0;
  // A counted error or a bad-value report, as shown.
  virtual void error_shown(std::string_view line) = 0;
};

}  // namespace tabulex
