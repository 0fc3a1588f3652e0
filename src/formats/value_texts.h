#pragma once

#include <algorithm>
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

  // Appends a field; blanks around it are dropped. `plain` tells that the field is its value in
  // plain notation (read_real_number's sense); give false for a field that is no number.
  void add(std::string_view field, bool plain) {
    field = trim_blanks(field);
    if (field.size() > width_) widen(field.size());
    longest_ = std::max(longest_, field.size());
    plain_ = plain_ && plain;
    texts_.append(width_ - field.size(), ' ').append(field);
  }

  size_t width() const { return width_; }
  // True when every field added was plain, so each may be copied as it stands.
  bool plain() const { return plain_; }
  // The length of the longest field added, blanks dropped.
  size_t longest() const { return longest_; }
  // Hands the texts over; the object is empty afterwards.
  std::string take() { return std::move(texts_); }

 private:
  void widen(size_t width);

  size_t width_;
  size_t longest_ = 0;
  bool plain_ = true;
  std::string texts_;
};

}  // namespace tabulex
