/*
 * Tells whether a numeric field needs respelling and spells a double as short text that reads back
 * the same; the output gets no terminating null.
 */
#include "staging/plain_number.h"

#include <charconv>
#include <cstring>

namespace tabulex {

bool needs_plain_form(std::string_view field, int impliedDecimals) {
  bool point = false;
  bool digitSeen = false;
  for (char c : field) {
    if (c == 'd' || c == 'D') return true;
    if (c == 'e' || c == 'E') return impliedDecimals > 0 && !point;
    // A sign after a digit starts an exponent without a letter: "1.5-03" returns true here, while
    // the leading sign of "-1.5" passes.
    if ((c == '+' || c == '-') && digitSeen) return true;
    if (c == '.') point = true;
    if (c >= '0' && c <= '9') digitSeen = true;
  }
  return impliedDecimals > 0 && !point;
}

size_t put_plain_number(double value, size_t width, char* out) {
  char fixed[kPlainNumberRoom];
  char* end = std::to_chars(fixed, fixed + sizeof fixed, value, std::chars_format::fixed).ptr;
  size_t n = static_cast<size_t>(end - fixed);
  // With width 10, 1e20 takes 21 characters in fixed point, so "1e+20" replaces it and is padded
  // to 10.
  if (n > width) {
    char scientific[kPlainNumberRoom];
    const char* e = std::to_chars(scientific, scientific + sizeof scientific, value,
                                  std::chars_format::scientific)
                        .ptr;
    const size_t m = static_cast<size_t>(e - scientific);
    if (m < n) {
      std::memcpy(fixed, scientific, m);
      n = m;
    }
  }
  if (n >= width) {
    std::memcpy(out, fixed, n);
    return n;
  }
  std::memset(out, ' ', width - n);
  std::memcpy(out + width - n, fixed, n);
  return width;
}

}  // namespace tabulex
