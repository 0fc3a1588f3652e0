/*
 * Moves the file past value lines, either storing their fields as text or dropping them, and gives
 * up at the first failed read.
 */
#include "spectra/value_section.h"

#include <algorithm>
#include <string>

#include "formats/fields.h"
#include "spectra/read_status.h"

namespace tabulex {

int read_value_section(TextFile& in, SpectrumTable& table, int chn, int dmp) {
  std::string line;
  for (int first = 0; first < kV3SectionValues; first += kRealsPerLine) {
    const ReadStatus status = read_text_line(in, line);
    if (status != ReadStatus::ok) return ioer_of(status);
    // The last line is short: at first = 96 the limit is 100, not 104, so 4 fields are taken.
    const int last = std::min(first + kRealsPerLine, kV3SectionValues);
    for (int prd = first; prd < last; ++prd) {
      table.set(chn, dmp, prd, field_at(line, size_t(prd - first), kV3ValueWidth));
    }
  }
  return kIoerOk;
}

int skip_lines(TextFile& in, int count) {
  std::string line;
  for (int i = 0; i < count; ++i) {
    const ReadStatus status = in.read_line(line);
    if (status != ReadStatus::ok) return ioer_of(status);
  }
  return kIoerOk;
}

}  // namespace tabulex
