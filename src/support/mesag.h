#pragma once

#include <string_view>

#include "support/run.h"

namespace tabulex {

// Destination codes of mesag (iwhere).
inline constexpr int kScreenOnly = 0;
inline constexpr int kFileOnly = 1;
inline constexpr int kScreenAndFile = 2;
// A negative iwhere on the first call hands over the log: -lu makes unit lu the message file.
// Later negative codes are ignored.
inline constexpr int log_handover(int lu) { return -lu; }

// Requests passed as the text instead of a message.
// "Get lu": iwhere receives the log unit (or "_error.msg" is opened when none is set).
inline constexpr std::string_view kMesagGetLu = "Get lu";
// "Set ktest": the routine's own trace level becomes iwhere.
inline constexpr std::string_view kMesagSetKtest = "Set ktest";

// Routes one message to the screen and/or the message file by `iwhere`; handles the requests
// above, continuation pieces (a leading backslash) and leading slashes (a blank line first).
void mesag(Run& run, std::string_view text, int& iwhere);
// The same for a destination given as a value (every ordinary message).
void mesag(Run& run, std::string_view text, const int& iwhere);

}  // namespace tabulex
