/*
 * Starts from a power of two, then doubles smaller products of 3 and 5 until even and long enough,
 * keeping the least: 11 gives 12, not 16.
 */
#include "response/transform_length.h"

#include <algorithm>

namespace tabulex {

size_t transform_length(size_t least) {
  size_t best = 2;
  while (best < least) best *= 2;
  for (size_t p5 = 1; p5 < best; p5 *= 5) {
    for (size_t p35 = p5; p35 < best; p35 *= 3) {
      size_t m = p35;
      while (m < least || m % 2 != 0) m *= 2;
      best = std::min(best, m);
    }
  }
  return best;
}

}  // namespace tabulex
