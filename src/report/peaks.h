#pragma once

#include <optional>
#include <span>

#include "model/record.h"
#include "plot/envelope.h"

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
// Of a section's values or, when it is drawn from its envelope, of the envelope.
std::optional<Peak> peak_of(const model::Section& section, const plot::Envelope* envelope);
// The index of the damping nearest 5 % (the lower of two as near); none when there is none.
std::optional<size_t> nearest_five_percent(std::span<const double> dampings);
// Of a spectrum's curve at the damping nearest 5 %, against its periods: the value an engineer
// reads off a design spectrum.
std::optional<Peak> peak_of(const model::Spectrum& table);

}  // namespace tabulex::report
