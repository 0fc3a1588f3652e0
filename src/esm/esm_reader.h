#pragma once

#include <string>
#include <string_view>

#include "model/read_result.h"

namespace tabulex {

// Files of one component and one quantity from a European strong-motion database: 64 header
// lines "KEY: value" (its layout named by "HEADER_FORMAT: DYNA 1.2"), then one value a line.

// True when the first bytes of a file are of such a file: line 1 begins with "EVENT_NAME:",
// line 2 with "EVENT_ID:", and line 49, where the head reaches it, with "HEADER_FORMAT: DYNA".
bool looks_like_esm(std::string_view head);

// Reads the whole text of such a file into a record of one channel whose one section holds the
// quantity DATA_TYPE names, in the UNITS stated: volume 2 for a filtered record, velocity and
// displacement; volume 1 for an acceleration no filter was applied to (FILTER_TYPE empty).
model::ReadResult read_esm(std::string_view text, const std::string& input);

}  // namespace tabulex
