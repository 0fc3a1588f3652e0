#pragma once

#include <optional>
#include <string>

#include "model/record.h"

namespace tabulex {

// The channel's ground acceleration sampled at a constant interval: the "A1" section of a
// digital volume 1 channel or the "A" section of a volume 2 channel; null for any other channel
// (volume 0 counts, volume 1 film pairs, volume 3 spectra).
const model::Section* acceleration_section(const model::Channel& channel);

// Why the section's values cannot be worked on ("value 17 is no number", "interval 0 s is not
// positive"); nothing when they can.
std::optional<std::string> unusable_values(const model::Section& section);

}  // namespace tabulex
