#pragma once

#include <string>
#include <string_view>

#include "support/run.h"

namespace tabulex {

// Destination codes of mesag.
inline constexpr int kScreenOnly = 0;
inline constexpr int kScreenAndFile = 2;
inline constexpr int kFileOnly = 1;

// Routes one message to the screen and/or the message file by `iwhere`; handles the requests
// "Get lu" (iwhere receives the log unit) and "Set ktest", continuation pieces and slashes.
void mesag(Run& run, std::string_view text, int& iwhere);
// The same for a destination given as a value (every ordinary message).
void mesag(Run& run, std::string_view text, const int& iwhere);

// Connects "_error.msg" to `luErr` (taking a unit from nextlu when it is -1), creating or
// appending, and writes the stamp line.
void open_error_msg_file(Run& run, int& luErr, int ktest);

// ' 3/07/19 at  9:07:02': month, day, year, hour, minute, second.
std::string error_stamp(const std::tm& time);

}  // namespace tabulex
