/*
 * Finds the signed value of greatest magnitude in a series and the time or period where it stands.
 * The peak_of overloads share index_of_peak and differ in where the position comes from: index
 * times dt, or a parallel list. A spectrum first has its curve chosen by nearest_five_percent.
 */
#include "report/peaks.h"

#include <algorithm>
#include <cmath>

#include "plot/extremes.h"

namespace tabulex::report {
namespace {

// Index of the first value of greatest magnitude; values that are no number or infinite are
// passed over.
std::optional<size_t> index_of_peak(std::span<const double> values) {
  const plot::Extremes e = plot::extremes_of(values);
  if (e.empty()) return std::nullopt;
  const double magnitude = std::max(std::abs(e.least), std::abs(e.greatest));
  for (size_t i = 0; i < values.size(); ++i) {
    // Exact equality works because the magnitude is taken from one of the values: for -3, 2, 3 it
    // is 3, and index 0 keeps the sign.
    if (std::abs(values[i]) == magnitude) return i;
  }
  return std::nullopt;  // not reached: one of the extremes has that magnitude
}

}  // namespace

std::optional<Peak> peak_of(std::span<const double> values, double dt) {
  const auto i = index_of_peak(values);
  if (!i) return std::nullopt;
  return Peak{values[*i], static_cast<double>(*i) * dt};
}

std::optional<Peak> peak_of(const model::Section& section, const plot::Envelope* envelope) {
  return envelope != nullptr ? peak_of(envelope->values, envelope->times)
                             : peak_of(section.values, section.dt);
}

std::optional<Peak> peak_of(std::span<const double> values, std::span<const double> at) {
  // Cut to the shorter list, so the index found is valid in both.
  const auto i = index_of_peak(values.first(std::min(values.size(), at.size())));
  if (!i) return std::nullopt;
  return Peak{values[*i], at[*i]};
}

std::optional<size_t> nearest_five_percent(std::span<const double> dampings) {
  constexpr double kFivePercent = 0.05;
  std::optional<size_t> best;
  for (size_t d = 0; d < dampings.size(); ++d) {
    const double off = std::abs(dampings[d] - kFivePercent);
    const double bestOff = best ? std::abs(dampings[*best] - kFivePercent) : off;
    // The first damping is taken unconditionally; 0.02, 0.05, 0.1 gives index 1.
    if (!best || off < bestOff || (off == bestOff && dampings[d] < dampings[*best])) best = d;
  }
  return best;
}

std::optional<Peak> peak_of(const model::Spectrum& table) {
  const std::optional<size_t> d = nearest_five_percent(table.dampings);
  // A table may list more dampings than it has curves.
  if (!d || *d >= table.values.size()) return std::nullopt;
  return peak_of(table.values[*d], table.periods);
}

}  // namespace tabulex::report
