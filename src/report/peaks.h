#pragma once

#include <optional>
#include <span>

#include "record/record_data.h"

namespace tabulex::report {

// The value of greatest magnitude, signed as read, and where it stands (time or period).
struct Peak {
  double value = 0;
  double at = 0;
};

// Of values sampled at `dt` from time 0; none when no value is a number.
std::optional<Peak> peak_of(std::span<const double> values, double dt);
// Of values at their own positions `at` (film times, periods).
std::optional<Peak> peak_of(std::span<const double> values, std::span<const double> at);
// Of a section's values or, when it holds its envelope, of the envelope.
std::optional<Peak> peak_of(const SectionValues& section);
// Of every damping of a spectrum, against its periods.
std::optional<Peak> peak_of(const SpectrumValues& table);

}  // namespace tabulex::report
