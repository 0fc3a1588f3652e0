#include "spectra/has_token.h"

#include "support/text_util.h"

namespace tabulex {
namespace {

// Occurrences examined before the search gives up.
constexpr int kMaxOccurrences = 100;

bool is_delimiter(char c) { return c == ' ' || c == ',' || c == ';' || c == ':'; }

}  // namespace

bool has_token(std::string_view word, std::string_view line) {
  const std::string_view w = trim_right(word);
  const std::string_view text = trim_right(line);
  if (w.empty()) return false;
  size_t start = 0;
  for (int examined = 0; examined < kMaxOccurrences; ++examined) {
    const size_t at = text.find(w, start);
    if (at == std::string_view::npos) return false;
    const size_t after = at + w.size();
    const bool left = at == 0 || is_delimiter(text[at - 1]);
    const bool right = after == text.size() || is_delimiter(text[after]);
    if (left && right) return true;
    // The next search begins just after this occurrence; none can start at the last column.
    start = after;
    if (start + 1 >= text.size()) return false;
  }
  return false;
}

}  // namespace tabulex
