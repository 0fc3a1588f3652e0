#pragma once

#include <string>
#include <string_view>

#include "model/record.h"

namespace tabulex::report {

// The unit of what a data section or spectrum holds, for a length unit of the text header (see
// model/stated_units.h): "cm/s²" for an
// acceleration ("A", "A1", "Sa", "PSA"), "cm/s" for a velocity ("V", "Sv", "PSV"), "cm" for a
// displacement ("D", "Sd"), "counts" for raw data ("V0"); empty when the length is unknown.
std::string unit_of(std::string_view kind, std::string_view length);

// What the values of a channel digitized from film hold, by the channel's volume: "A1" in
// volume 1, "A" after it.
std::string_view film_kind(int volume);

// What a data section or spectrum holds, in words: "acceleration", "velocity", ...
std::string quantity_of(std::string_view kind);

// "name (unit)", or the name alone when the unit is unknown.
std::string with_unit(std::string_view name, std::string_view unit);

}  // namespace tabulex::report
