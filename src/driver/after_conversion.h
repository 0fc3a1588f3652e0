#pragma once

#include <functional>

#include "support/run.h"

namespace tabulex {

// Called once a conversion has finished (also one with counted errors; never after a stop),
// before the run's files are closed, so that its messages still reach the log. A stop it throws
// ends the run like any other.
using AfterConversion = std::function<void(Run&)>;

}  // namespace tabulex
