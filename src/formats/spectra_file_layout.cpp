#include "formats/spectra_file_layout.h"

#include "formats/fixed_fields.h"
#include "support/data_kinds.h"

namespace tabulex {
namespace {

// Period column: 7 columns with 3 decimals.
constexpr int kPeriodWidth = 7;
constexpr int kPeriodDecimals = 3;

}  // namespace

std::string spectra_period_field(float period) {
  return real_field(period, kPeriodWidth, kPeriodDecimals);
}

std::string spectra_column_lead(std::string_view name, float damping) {
  const std::string lead =
      name == spectrum_text(SpectrumKind::PSV) ? " Psv" : "  " + std::string(name.substr(0, 2));
  return lead + damping_percent(damping) + "%Ch";
}

std::string damping_percent(float damping) {
  // Single precision throughout, as the headings have always been computed.
  const float scaled = damping * 100.0f;
  const float rounded = scaled + 0.4f;
  if (!(rounded > -1.0f && rounded < 100.0f)) return "**";
  return zero_padded(static_cast<int>(rounded), 2);
}

}  // namespace tabulex
