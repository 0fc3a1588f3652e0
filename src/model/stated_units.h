#pragma once

#include <string>
#include <vector>

#include "model/record.h"

namespace tabulex::model {

// What a channel's text header says of its units:
// - `stated`: what follows the word "units" (any letter case) on the first line that holds it,
//   after a ":" or "=", up to a "---" or the line's end, without surrounding blanks ("cm,
//   seconds"); empty when no line says.
// - `length`: the unit of length named by the word after "units:" (any letter case) up to a
//   comma, semicolon or blank, on the first line that names one of "cm", "mm", "m", "in", "ft";
//   empty when none does.
StatedUnits parse_stated_units(const std::vector<std::string>& textHeader);

// Gravity in cm/s², by which an acceleration stated in g is brought to cm/s².
inline constexpr double kGravityCmPerS2 = 980.665;

// The factor that brings values of `kind` in the unit of length `length` (as parse_stated_units
// finds it) to cm and s: 100 for "m", 0.1 for "mm", 2.54 for "in", 30.48 for "ft", 980.665 for an
// acceleration in "g"; 1 for "cm", for no unit, for counts, and for a velocity or displacement
// in "g".
double cm_factor(std::string_view length, SectionKind kind);
double cm_factor(std::string_view length, SpectrumKind kind);

// The channel's units: those a reader set, else those its text header states.
StatedUnits units_of(const Channel& channel);

// Brings the channel's values (sections, film pairs, spectra) to cm and s and records it in its
// units: `length` becomes "cm" (also for a channel that states no units, which is taken as cm),
// and `unitsSaid` tells what was stated and what was done. A channel whose header states units that
// name no length, or a channel of counts alone, keeps its values and says its stated text.
void convert_to_cm(Channel& channel);

}  // namespace tabulex::model
