#pragma once

#include <string>

namespace tabulex {

// In place, up to the last non-blank character, letters A-Z (a-z) only.
void lower_case(std::string& text);
void upper_case(std::string& text);

}  // namespace tabulex
