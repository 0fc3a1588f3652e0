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

}  // namespace tabulex::model
