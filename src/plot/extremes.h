#pragma once

#include <limits>
#include <span>

namespace tabulex::plot {

// The least and greatest of some values; least > greatest when there was none.
struct Extremes {
  double least = std::numeric_limits<double>::infinity();
  double greatest = -std::numeric_limits<double>::infinity();
  bool empty() const { return least > greatest; }
};

// Of the finite values (values that are no number or infinite are passed over); with
// `positiveOnly`, of those above zero. One pass without branches for the common case: a trace
// of 99,999 values costs about as much as reading it.
Extremes extremes_of(std::span<const double> values, bool positiveOnly = false);

}  // namespace tabulex::plot
