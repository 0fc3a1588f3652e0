#pragma once

#include <string>
#include <vector>

#include "model/record.h"

namespace tabulex {

// The text header line that names the channel: the one the conversion shows whole for every
// channel (line 8 of volume 0, 7 of volume 1, 8 of volume 2, 9 of volume 3), without trailing
// blanks; empty when the header is shorter or, as in other formats' files, has no such line.
std::string naming_line(const model::Channel& channel);

}  // namespace tabulex
