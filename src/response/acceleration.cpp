/*
 * Picks the first section of a channel that holds acceleration and tests a section's interval and
 * values before they are worked on.
 */
#include "response/acceleration.h"

#include <cmath>

#include "support/number_text.h"

namespace tabulex {

const model::Section* acceleration_section(const model::Channel& channel) {
  for (const model::Section& section : channel.sections) {
    if (section.kind == SectionKind::uncorrected || section.kind == SectionKind::acceleration) {
      return &section;
    }
  }
  return nullptr;
}

std::optional<std::string> unusable_values(const model::Section& section) {
  // Written as a negated test so that a NaN interval, which compares false with 0, is refused too.
  if (!(section.dt > 0) || !std::isfinite(section.dt)) {
    return "interval " + general_text(section.dt) + " s is not positive";
  }
  for (size_t i = 0; i < section.values.size(); ++i) {
    if (!std::isfinite(section.values[i]))
      return "value " + std::to_string(i + 1) + " is no number";
  }
  return std::nullopt;
}

}  // namespace tabulex
