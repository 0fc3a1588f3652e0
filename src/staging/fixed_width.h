#pragma once

#include <cstddef>
#include <utility>

namespace tabulex {

// Value texts are copied millions of times per file, and a copy whose width the compiler knows
// is a few moves instead of a library call. Widths up to this one get such a copy of their own.
inline constexpr size_t kLargestFixedWidth = 16;

namespace detail {
template <typename F, size_t... W>
void with_fixed_width(size_t width, F& f, std::index_sequence<W...>) {
  const bool fixed = ((width == W + 1 ? (f.template operator()<W + 1>(), true) : false) || ...);
  if (!fixed) f.template operator()<0>();
}
}  // namespace detail

// Calls `f.template operator()<W>()` with W equal to `width` when that is 1 to
// kLargestFixedWidth, and with W = 0, meaning "known only at run time", for any other width.
template <typename F>
void with_fixed_width(size_t width, F&& f) {
  detail::with_fixed_width(width, f, std::make_index_sequence<kLargestFixedWidth>{});
}

}  // namespace tabulex
