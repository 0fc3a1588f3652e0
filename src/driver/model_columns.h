#pragma once

#include <string>
#include <vector>

#include "model/record.h"
#include "support/run.h"

namespace tabulex {

// The text a column file shows for value `i` of a section: the field's characters as the file
// wrote them when they read as the same number; else the number itself with the fewest digits
// that read back to it (a field with a Fortran exponent, a field whose decimals the format
// implies, a value the reader computed); "NaN" for a value that is no number or a row past the
// section's end.
std::string column_value_text(const model::Section& section, size_t i);

// Writes the column file `stem` + the extension of `kind` ("stem.acc" for acceleration) from
// the sections of that kind of `channels`, in their order: time in column 1 at the interval of
// the first of them, then one column per channel, as many rows as the longest section (each
// shorter one told on the console and in the log, its missing rows NaN). Each
// value is right-justified in the width of the widest. A section whose interval differs from
// the first one's ends the run. Returns false when the record has no section of the kind.
bool write_model_columns(Run& run, const std::string& stem,
                         const std::vector<model::Channel>& channels, SectionKind kind);

}  // namespace tabulex
