/*
 * Gives each damping of a figure its colour in two passes: the first marks the table entries that
 * usual dampings claim, the second hands the unclaimed entries to the other dampings in turn.
 */
#include "plot/palette.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tabulex::plot {
namespace {

// A damping this close to a usual one is that one: grids write dampings in percent.
constexpr double kSameDamping = 1e-9;

std::optional<size_t> usual_index(double damping) {
  for (size_t i = 0; i < kDampingColours.size(); ++i) {
    if (std::abs(kDampingColours[i].damping - damping) < kSameDamping) return i;
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string_view> damping_colours(std::span<const double> dampings) {
  std::vector<bool> taken(kDampingColours.size(), false);
  for (double d : dampings) {
    if (auto i = usual_index(d)) taken[*i] = true;
  }
  std::vector<size_t> free;
  for (size_t i = 0; i < taken.size(); ++i) {
    if (!taken[i]) free.push_back(i);
  }
  std::vector<std::string_view> colours;
  size_t next = 0;
  for (double d : dampings) {
    std::optional<size_t> i = usual_index(d);
    // For 0.04, 0.05 and 0.02, entries 3 and 1 are claimed, so 0.04 gets entry 0. With no entry
    // free the whole table is cycled, which also avoids a modulus of zero.
    if (!i) i = free.empty() ? next++ % kDampingColours.size() : free[next++ % free.size()];
    colours.push_back(kDampingColours[*i].colour);
  }
  return colours;
}

}  // namespace tabulex::plot
