/*
 * Re-justifies the kept fields when a longer one arrives.
 */
#include "formats/value_texts.h"

namespace tabulex {

void ValueTexts::widen(size_t width) {
  const size_t count = width_ == 0 ? 0 : texts_.size() / width_;
  std::string wider;
  // Keeps room for as many fields as before: capacity 80 at width 8 becomes 100 at width 10.
  wider.reserve(texts_.capacity() / (width_ == 0 ? 1 : width_) * width);
  for (size_t i = 0; i < count; ++i) {
    wider.append(width - width_, ' ');
    wider.append(texts_, i * width_, width_);
  }
  texts_ = std::move(wider);
  width_ = width;
}

}  // namespace tabulex
