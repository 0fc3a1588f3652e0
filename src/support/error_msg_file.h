#pragma once

#include <ctime>
#include <string>

#include "support/run.h"

namespace tabulex {

// Connects "_error.msg" to `luErr` (taking a unit from nextlu when it is -1), creating or
// appending, and writes the stamp line.
void open_error_msg_file(Run& run, int& luErr, int ktest);

// ' 3/07/19 at  9:07:02': month, day, year, hour, minute, second.
std::string error_stamp(const std::tm& time);

}  // namespace tabulex
