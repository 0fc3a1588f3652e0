#include "report/peaks.h"

#include <algorithm>
#include <cmath>

namespace tabulex::report {
namespace {

// Index of the value of greatest magnitude; NaN is never greater, so it is passed over.
std::optional<size_t> index_of_peak(std::span<const double> values) {
  std::optional<size_t> best;
  double greatest = -1;
  for (size_t i = 0; i < values.size(); ++i) {
    const double magnitude = std::abs(values[i]);
    if (magnitude > greatest && std::isfinite(magnitude)) {
      greatest = magnitude;
      best = i;
    }
  }
  return best;
}

}  // namespace

std::optional<Peak> peak_of(std::span<const double> values, double dt) {
  const auto i = index_of_peak(values);
  if (!i) return std::nullopt;
  return Peak{values[*i], static_cast<double>(*i) * dt};
}

std::optional<Peak> peak_of(std::span<const double> values, std::span<const double> at) {
  const auto i = index_of_peak(values.first(std::min(values.size(), at.size())));
  if (!i) return std::nullopt;
  return Peak{values[*i], at[*i]};
}

std::optional<Peak> peak_of(const SpectrumValues& table) {
  std::optional<Peak> best;
  for (const std::vector<double>& curve : table.values) {
    const auto peak = peak_of(curve, table.periods);
    if (peak && (!best || std::abs(peak->value) > std::abs(best->value))) best = peak;
  }
  return best;
}

}  // namespace tabulex::report
