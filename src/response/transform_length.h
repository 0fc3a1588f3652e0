#pragma once

#include <cstddef>

namespace tabulex {

// The least even length from `least` up whose only prime factors are 2, 3 and 5: the lengths
// the transforms split into their fast small ones.
size_t transform_length(size_t least);

}  // namespace tabulex
