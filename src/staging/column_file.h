#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "staging/staged_section.h"
#include "staging/time_column.h"
#include "support/run.h"

namespace tabulex {

// Writes the column file of one kind of data ("V0", "A1", "A", "V" or "D") from the staged
// sections of that kind, taking their values from the input they were staged from: time in
// column 1, then one column per channel in file order. Channel staChn[c] has the values of
// sections[c]; the file has as many rows as the largest count, a shorter channel's missing rows
// are NaN, and each such channel is told on the console and in the log. `nwidthValu` is the
// width of every value column; shorter value texts are blank-padded. The time column and its
// heading are as wide as `time` needs.
void write_cols(Run& run, TextFile& input, std::string_view filnam, std::string_view avd, int nChns,
                const std::vector<int>& staChn, const std::vector<StagedSection>& sections,
                const TimeColumn& time, int nwidthValu, int ktest);

// What the column file of one kind of data is written from: the arguments of write_cols.
struct ColumnFilePlan {
  std::string_view avd;
  int nChns;
  const std::vector<int>& staChn;
  const std::vector<StagedSection>& sections;
  const TimeColumn& time;
  int nwidthValu;
};

// Writes the column files of `plans` as write_cols writes them one after another, with the same
// files, messages and stops, but fills them at once, each on a thread of its own: a record's
// files are as many copies of the input's size, and the copying is what takes the time. When a
// file cannot be opened, those before it are written and the run ends; when one cannot be
// written, it and those after it are removed (the run would have ended before them).
void write_cols_together(Run& run, const TextFile& input, std::string_view filnam,
                         std::span<const ColumnFilePlan> plans);

// Says once per channel shorter than the longest (`longest` values) how many values it has:
// its last rows are NaN in the column file `name`.
void tell_short_channels(Run& run, const std::string& name, const std::vector<int>& staChn,
                         const std::vector<int>& counts, int longest);

// The time column: `seconds` as printf "%8.3f" writes it, or 8 "*" when that takes more than 8.
std::string time_field(float seconds);

}  // namespace tabulex
