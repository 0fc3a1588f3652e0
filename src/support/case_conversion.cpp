/*
 * Lowers A-Z in place by character arithmetic, whatever the locale; empty or all-blank text stays
 * unchanged.
 */
#include "support/case_conversion.h"

namespace tabulex {

void lower_case(std::string& text) {
  size_t end = text.find_last_not_of(' ');
  if (end == std::string::npos) return;
  for (size_t i = 0; i <= end; ++i) {
    if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
  }
}

}  // namespace tabulex
