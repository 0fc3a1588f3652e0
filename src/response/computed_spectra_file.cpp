#include "response/computed_spectra_file.h"

#include <algorithm>

#include "formats/fixed_fields.h"
#include "formats/spectra_file_layout.h"
#include "response/number_text.h"
#include "support/kept_unit.h"
#include "support/mesag.h"
#include "support/open_output.h"
#include "support/stop.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// A value column: a blank and the 10-column value (11 characters), one more with 3-digit
// channel numbers.
constexpr size_t kColumnWidth = 11;
constexpr int kLargestTwoDigitChannel = 99;
// The closing line shows the file name in at least this many columns.
constexpr size_t kShownNameWidth = 12;

int channel_digits(const std::vector<ChannelSpectrum>& channels) {
  const bool wide = std::any_of(channels.begin(), channels.end(), [](const ChannelSpectrum& c) {
    return c.staChn > kLargestTwoDigitChannel;
  });
  return wide ? 3 : 2;
}

std::string heading(std::string_view kind, const std::vector<ChannelSpectrum>& channels,
                    int digits) {
  std::string text(kSpectraPeriodHeading);
  const model::Spectrum& first = *channels.front().table;
  for (double damping : first.dampings) {
    const std::string lead = spectra_column_lead(kind, float(damping));
    for (const ChannelSpectrum& c : channels) text += lead + zero_padded(c.staChn, digits);
  }
  return text;
}

std::string row(const std::vector<ChannelSpectrum>& channels, size_t prd, size_t width) {
  const model::Spectrum& first = *channels.front().table;
  std::string text = spectra_period_field(float(first.periods[prd]));
  for (size_t d = 0; d < first.dampings.size(); ++d) {
    for (const ChannelSpectrum& c : channels) {
      text += padded("", width - kColumnWidth + 1) + spectral_value_text(c.table->values[d][prd]);
    }
  }
  return text;
}

[[noreturn]] void fail(Run& run, std::string_view what, const std::string& fileName) {
  mesag(run, std::string(what) + fileName, kScreenAndFile);
  throw Stop::silent_failure();
}

}  // namespace

void write_computed_spectra_file(Run& run, std::string_view kind,
                                 const std::vector<ChannelSpectrum>& channels,
                                 std::string_view filnam) {
  if (channels.empty()) return;
  const int digits = channel_digits(channels);
  const size_t width = kColumnWidth + size_t(digits - 2);
  const std::string fileName = prefix_through_dot(filnam) + std::string(kind);
  const int lu = kept_unit(run, "computed spectra file");
  TextFile* opened = open_output(run, lu, fileName);
  if (opened == nullptr) fail(run, "*Couldnt open spectra file: ", fileName);
  TextFile& file = *opened;
  bool written = file.write_line(heading(kind, channels, digits));
  const size_t nPrds = channels.front().table->periods.size();
  for (size_t k = 0; k < nPrds && written; ++k) written = file.write_line(row(channels, k, width));
  const bool stored = run.units.close(lu);
  if (!written || !stored) fail(run, "*Couldnt write spectra file: ", fileName);

  const size_t columns = channels.size() * channels.front().table->dampings.size();
  mesag(run,
        " File " + padded(fileName, kShownNameWidth) + " prepared with" +
            right((long long)columns, 3) + " columns of " + std::string(kind) +
            " spectra data, prds in Col 1.",
        kScreenAndFile);
}

}  // namespace tabulex
