#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/run.h"
#include "support/text_file.h"

namespace tabulex {

// The first this many bad values of a run are shown each on a line of its own.
inline constexpr int kBadValuesShown = 10;

// A field's place in its data line, from 1: field 3 of 8.
struct FieldPosition {
  size_t field = 0;
  size_t fields = 0;
};

// Reports a data field of the input that is no number (see read_value_field): the field `text`
// on line `lineNo` of the input, in section `avd` of channel `Chn`; a blank field (as every
// field past the end of a short line is) also gets its `position`, which its text cannot show.
// The run goes on; it ends with exit status 1 (Run::badValues). The count does not take part in
// nerrmsg's limits.
void report_bad_value(Run& run, int Chn, std::string_view avd, size_t lineNo, std::string_view text,
                      FieldPosition position = {});
// The same for a field of `file`, one of the record's files other than the input.
void report_bad_value_in(Run& run, const std::filesystem::path& file, int Chn, std::string_view avd,
                         size_t lineNo, std::string_view text, FieldPosition position = {});

// The line that follows a failed read of a data line of section `avd` of channel `Chn` from
// `in`: the file, the number of the line wanted (one past the last when the file `ended`), the
// channel and section, and whether the file ended or the line could not be read. The line's
// number is kept as the run's reading line too.
std::string data_line_not_read(Run& run, const TextFile& in, bool ended, int Chn,
                               std::string_view avd);

// Shows how many bad values were not shown, once, when there were any.
void report_bad_value_total(Run& run);

}  // namespace tabulex
