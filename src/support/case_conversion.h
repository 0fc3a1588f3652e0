#pragma once

#include <string>

namespace tabulex {

// In place, up to the last non-blank character, letters A-Z only.
void lower_case(std::string& text);

}  // namespace tabulex
