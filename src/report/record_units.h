#pragma once

#include <string>
#include <string_view>

#include "model/record.h"

namespace tabulex::report {

// The unit of length the record's text header names, from its line "Units: cm, seconds" (the
// word after "Units:", any letter case, up to a comma or blank): "cm", "mm", "m", "in" or "ft".
// Empty when no line names one of these.
std::string length_unit(const model::Channel& channel);

// The unit of what a data section or spectrum holds, for a length unit as above: "cm/s²" for an
// acceleration ("A", "A1", "Sa"), "cm/s" for a velocity ("V", "Sv", "PSV"), "cm" for a
// displacement ("D", "Sd"), "counts" for raw data ("V0"); empty when the length is unknown.
std::string unit_of(std::string_view kind, std::string_view length);

// What a data section or spectrum holds, in words: "acceleration", "velocity", ...
std::string quantity_of(std::string_view kind);

// "name (unit)", or the name alone when the unit is unknown.
std::string with_unit(std::string_view name, std::string_view unit);

}  // namespace tabulex::report
