/*
 * Turns one table of spectral value texts into a text file with a heading line and one row per
 * period. The counts are first limited to what the table and the spans can supply, and the heading
 * and rows are then built from the same limited counts. Failure to open, write or close ends the
 * run, and an incomplete file is removed first.
 */
#include "spectra/write_spectra_file.h"

#include <algorithm>

#include "formats/fixed_fields.h"
#include "formats/spectra_file_layout.h"
#include "support/kept_unit.h"
#include "support/open_output.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// The closing line shows the file name in at least this many columns.
constexpr size_t kShownNameWidth = 12;

// Dampings form the outer loop and channels the inner one, the same nesting as in spectra_row.
// With 2 dampings and 3 channels, headings 1 to 3 belong to the first damping and 4 to 6 to the
// second. Changing the order in one place only would put values under the wrong headings.
std::string spectra_heading(Run& run, std::string_view name, int nChns, int nDamps,
                            std::span<const float> dampings, std::span<const int> staChn,
                            int ktest) {
  std::string text(kSpectraPeriodHeading);
  for (int d = 0; d < nDamps; ++d) {
    const std::string colHdr = spectra_column_lead(name, dampings[size_t(d)]);
    if (ktest >= 1) run.console.write_line("idmp,colHdr= " + std::to_string(d + 1) + " " + colHdr);
    for (int c = 0; c < nChns; ++c) text += colHdr + zero_padded(staChn[size_t(c)], 2);
  }
  return std::string(trim_right(text));
}

// An entry never read (a damping block the file lacks) stands as NaN in its 10 columns, so that a
// reader splitting rows on blanks keeps every later column under its own heading.
constexpr std::string_view kNeverRead = "       NaN";
static_assert(kNeverRead.size() == size_t{kV3ValueWidth});

std::string spectra_row(const SpectrumTable& values, int nChns, int nDamps, float period, int prd) {
  std::string text = spectra_period_field(period);
  for (int d = 0; d < nDamps; ++d) {
    for (int c = 0; c < nChns; ++c) {
      const std::string_view entry = values.at(c, d, prd);
      text += ' ';
      // An empty entry counts as blank too, since the search then also finds nothing.
      text += entry.find_first_not_of(' ') == std::string_view::npos ? kNeverRead : entry;
    }
  }
  return text;
}

}  // namespace

void write_spectra_file(Run& run, std::string_view name, const SpectrumTable& values, int nChns,
                        int nDamps, std::span<const float> dampings, int nPrds,
                        std::span<const float> periods, std::span<const int> staChn,
                        std::string_view filnam, int ktest) {
  // Each limit is the smaller of the table's dimension and the span's size, so the unchecked
  // indexing below stays in range. A count of -1 becomes 0: without channels or dampings a row
  // holds just its period, and without periods only the heading is written.
  nChns = std::clamp(nChns, 0, std::min<int>(kV3Channels, int(staChn.size())));
  nDamps = std::clamp(nDamps, 0, std::min<int>(kV3MaxDamps, int(dampings.size())));
  nPrds = std::clamp(nPrds, 0, std::min<int>(kV3SectionValues, int(periods.size())));
  const int lu = kept_unit(run, "spectra file");
  if (ktest >= 1) run.console.write_line(">>In write_spectra_file, for " + std::string(name));

  const std::string fileName = prefix_through_dot(filnam) + std::string(name);
  TextFile* file = open_output(run, lu, fileName);
  if (file == nullptr) stop_on_output_fault(run, "*Couldnt open spectra file: ", fileName);
  bool written =
      file->write_line(spectra_heading(run, name, nChns, nDamps, dampings, staChn, ktest));
  for (int k = 0; k < nPrds && written; ++k) {
    written = file->write_line(spectra_row(values, nChns, nDamps, periods[size_t(k)], k));
  }
  // Closed even after a failed write, and its result is kept, because a failed close also makes
  // the file incomplete.
  const bool stored = run.units.close(lu);
  if (!written || !stored) {
    remove_unfinished_output(run, fileName);
    stop_on_output_fault(run, "*Couldnt write spectra file: ", fileName);
  }

  std::string shownName = fileName;
  if (shownName.size() < kShownNameWidth) shownName.resize(kShownNameWidth, ' ');
  run.console.write_line(" File " + shownName + " prepared with" + right(nChns * nDamps, 3) +
                         " columns of " + std::string(name) + " spectra data, prds in Col 1.");
  if (ktest >= 1) run.console.write_line("<<Lv write_spectra_file for " + std::string(name));
}

}  // namespace tabulex
