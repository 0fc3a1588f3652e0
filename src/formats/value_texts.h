#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "formats/number_field.h"

namespace tabulex {

// The value fields of a section as the file wrote them, each right-justified in one width, so a
// writer can copy their digits into a column. The width starts at the layout's field width and
// grows, re-justifying what is kept, when a longer field comes.
class ValueTexts {
 public:
  ValueTexts(size_t width, size_t expected) : width_(width) { texts_.reserve(width * expected); }

  // Appends a field; blanks around it are dropped.
  void add(std::string_view field) {
    field = trim_blanks(field);
    if (field.size() > width_) widen(field.size());
    texts_.append(width_, ' ');
    field.copy(texts_.data() + texts_.size() - field.size(), field.size());
  }

  size_t width() const { return width_; }
  // Hands the texts over; the object is empty afterwards.
  std::string take() { return std::move(texts_); }

 private:
  void widen(size_t width);

  size_t width_;
  std::string texts_;
};

}  // namespace tabulex
