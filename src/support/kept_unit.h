#pragma once

#include <string_view>

#include "support/run.h"

namespace tabulex {

// The unit a routine keeps for one of its file roles: taken from nextlu at the first use in the
// run and the same at every later use.
int kept_unit(Run& run, std::string_view role);

}  // namespace tabulex
