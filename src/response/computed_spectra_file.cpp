#include "response/computed_spectra_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "formats/fixed_fields.h"
#include "formats/spectra_file_layout.h"
#include "support/kept_unit.h"
#include "support/mesag.h"
#include "support/number_text.h"
#include "support/open_output.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// A value column: a blank and the 10-column value (11 characters), one more with 3-digit
// channel numbers.
constexpr size_t kColumnWidth = 11;
constexpr int kLargestTwoDigitChannel = 99;
// The period column: at least 7 characters and 3 decimals.
constexpr size_t kMinPeriodWidth = 7;
constexpr int kFewestPeriodDecimals = 3;
constexpr int kMostDecimals = 9;
// The closing line shows the file name in at least this many columns.
constexpr size_t kShownSpectraNameWidth = 12;

std::string fixed_text(double value, int decimals) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

// Longer text comes back whole rather than cut, so the widths must be large enough beforehand to
// keep the columns aligned.
std::string right_in(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Whether `text` reads back as `value` exactly.
bool reads_back(const std::string& text, double value) {
  double read = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), read);
  return result.ec == std::errc() && read == value;
}

int period_decimals(const std::vector<double>& periods) {
  // Periods written as decimals (the default grid, a list given) are shown as they are, not
  // rounded to a label another period could have: the fewest decimals that give each back.
  for (int decimals = kFewestPeriodDecimals; decimals <= kMostDecimals; ++decimals) {
    if (std::all_of(periods.begin(), periods.end(),
                    [&](double p) { return reads_back(fixed_text(p, decimals), p); })) {
      return decimals;
    }
  }
  // A grid spaced in log has periods that no decimals give back: as many as tell them apart.
  for (int decimals = kFewestPeriodDecimals; decimals < kMostDecimals; ++decimals) {
    std::set<std::string> texts;
    for (double p : periods) texts.insert(fixed_text(p, decimals));
    if (texts.size() == std::set<double>(periods.begin(), periods.end()).size()) return decimals;
  }
  return kMostDecimals;
}

// The damping in percent as it heads a column: "05" for a whole percent, "02.5" otherwise.
std::string damping_text(double damping) {
  const double percent = damping * 100;
  // Multiplying by 100 can leave a rounding error, as 0.07 gives 7.000000000000001, so nearly
  // whole counts as whole.
  constexpr double kWhole = 1e-9;
  if (std::fabs(percent - std::round(percent)) < kWhole) return damping_percent(float(damping));
  // Looks for the fewest decimals that show the percent: 0.025 gives 2.5, which times 10 is whole,
  // so 1 decimal is enough and, below 10, a zero goes in front: "02.5".
  int decimals = 1;
  for (; decimals < kMostDecimals; ++decimals) {
    const double scaled = percent * std::pow(10.0, decimals);
    if (std::fabs(scaled - std::round(scaled)) < kWhole * scaled) break;
  }
  const std::string text = fixed_text(percent, decimals);
  return percent < 10 ? "0" + text : text;
}

// Characters before the station channel number: "  Sa05%Ch", " Psv05%Ch", " Psa02.5%Ch".
std::string column_lead(SpectrumKind kind, double damping) {
  std::string lead;
  switch (kind) {
    case SpectrumKind::PSV:
      lead = " Psv";
      break;
    case SpectrumKind::PSA:
      lead = " Psa";
      break;
    default:
      lead = "  " + std::string(spectrum_text(kind));
  }
  return lead + damping_text(damping) + "%Ch";
}

struct Layout {
  int digits = 2;    // of the station channel numbers in the headings
  int decimals = 3;  // of the periods
  size_t periodWidth = kMinPeriodWidth;
  size_t width = kColumnWidth;  // of every value column
};

Layout computed_layout_of(SpectrumKind kind, const std::vector<ChannelSpectrum>& channels) {
  const model::Spectrum& first = *channels.front().table;
  Layout layout;
  const bool wide = std::any_of(channels.begin(), channels.end(), [](const ChannelSpectrum& c) {
    return c.staChn > kLargestTwoDigitChannel;
  });
  layout.digits = wide ? 3 : 2;
  layout.width = kColumnWidth + size_t(layout.digits - 2);
  for (double damping : first.dampings) {
    layout.width =
        std::max(layout.width, column_lead(kind, damping).size() + size_t(layout.digits));
  }
  layout.decimals = period_decimals(first.periods);
  for (double period : first.periods) {
    layout.periodWidth =
        std::max(layout.periodWidth, fixed_text(period, layout.decimals).size() + 1);
  }
  return layout;
}

std::string computed_spectra_heading(SpectrumKind kind,
                                     const std::vector<ChannelSpectrum>& channels,
                                     const Layout& layout) {
  std::string text = right_in("Prd", layout.periodWidth);
  for (double damping : channels.front().table->dampings) {
    const std::string lead = column_lead(kind, damping);
    for (const ChannelSpectrum& c : channels) {
      text += right_in(lead + zero_padded(c.staChn, layout.digits), layout.width);
    }
  }
  return text;
}

std::string computed_spectra_row(const std::vector<ChannelSpectrum>& channels, size_t prd,
                                 const Layout& layout) {
  const model::Spectrum& first = *channels.front().table;
  std::string text = right_in(fixed_text(first.periods[prd], layout.decimals), layout.periodWidth);
  for (size_t d = 0; d < first.dampings.size(); ++d) {
    for (const ChannelSpectrum& c : channels) {
      text += right_in(spectral_value_text(c.table->values[d][prd]), layout.width);
    }
  }
  return text;
}

}  // namespace

void write_computed_spectra_file(Run& run, SpectrumKind kind,
                                 const std::vector<ChannelSpectrum>& channels,
                                 std::string_view filnam, std::string_view stem) {
  if (channels.empty()) return;
  const Layout layout = computed_layout_of(kind, channels);
  const std::string name(spectrum_text(kind));
  const std::string fileName =
      (stem.empty() ? prefix_through_dot(filnam) : std::string(stem) + ".") + name;
  const int lu = kept_unit(run, "computed spectra file");
  TextFile* opened = open_output(run, lu, fileName);
  if (opened == nullptr) stop_on_output_fault(run, "*Couldnt open spectra file: ", fileName);
  TextFile& file = *opened;
  bool written = file.write_line(computed_spectra_heading(kind, channels, layout));
  const size_t nPrds = channels.front().table->periods.size();
  for (size_t k = 0; k < nPrds && written; ++k)
    written = file.write_line(computed_spectra_row(channels, k, layout));
  const bool stored = run.units.close(lu);
  if (!written || !stored) {
    remove_unfinished_output(run, fileName);
    stop_on_output_fault(run, "*Couldnt write spectra file: ", fileName);
  }

  const size_t columns = channels.size() * channels.front().table->dampings.size();
  mesag(run,
        " File " + padded(fileName, kShownSpectraNameWidth) + " prepared with" +
            right((long long)columns, 3) + " columns of " + name + " spectra data, prds in Col 1.",
        kScreenAndFile);
}

int period_column_decimals(const std::vector<double>& periods) { return period_decimals(periods); }

}  // namespace tabulex
