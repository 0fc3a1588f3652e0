#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "model/record.h"

namespace tabulex::testing {

// A section of kind `avd` ("V0", "A1", "A", "V", "D") holding every one of its values.
inline model::Section section_of(std::string_view avd, double dt, std::vector<double> values) {
  model::Section section;
  section.kind = section_kind(avd).value_or(SectionKind::acceleration);
  section.dt = dt;
  section.count = values.size();
  section.values = std::move(values);
  return section;
}

}  // namespace tabulex::testing
