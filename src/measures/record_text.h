#pragma once

#include <string>
#include <vector>

#include "model/record.h"

namespace tabulex {

// The text header line that names the channel: the one the conversion shows whole for every
// channel (line 8 of volume 0, 7 of volume 1, 8 of volume 2, 9 of volume 3), without trailing
// blanks; empty when the header is shorter.
std::string naming_line(const model::Channel& channel);

// The units as far as the header says: what follows the word "units" (any letter case) on the
// first text header line that holds it, after a ":" or "=", up to a "---" or the line's end,
// without surrounding blanks ("cm, seconds"); empty when no line says.
std::string stated_units(const std::vector<std::string>& textHeader);

}  // namespace tabulex
