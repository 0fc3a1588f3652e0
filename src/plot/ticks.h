#pragma once

#include <string>
#include <vector>

namespace tabulex::plot {

// An axis as drawn: its range, the ticks that carry labels and the unlabelled minor ticks.
struct AxisTicks {
  double lo = 0;
  double hi = 1;
  std::vector<double> major;
  std::vector<std::string> labels;  // one per major tick
  std::vector<double> minor;
};

// Ticks at round numbers for values from `lo` to `hi`: a step of 1, 2 or 5 times a power of ten
// chosen so that about `target` steps span the values (never fewer than two), the range widened
// to the ticks around it, labels with just the decimals the step needs. A range of one value is
// widened around it; lo > hi is taken the other way round.
AxisTicks linear_ticks(double lo, double hi, int target = 6);

// Ticks for a log axis over positive values from `lo` to `hi`: the range widened to whole
// decades, a labelled tick at each power of ten, minor ticks at 2..9 times each. Over more than
// `mostLabels` decades only every n-th power is labelled (the others become minor ticks) and
// the 2..9 ticks are left out.
AxisTicks log_ticks(double lo, double hi, int mostLabels = 7);

// Ticks for a log axis that spans the values and little more: it ends at the ticks of 1 to 9
// times a power of ten around them (0.04 to 13 gives 0.04 to 20), each power of ten inside
// labelled, and the ends labelled too where they lie a third of a decade or more from a
// labelled power (or no power lies inside). Over more than `mostLabels` decades, log_ticks().
AxisTicks log_ticks_around(double lo, double hi, int mostLabels = 7);

}  // namespace tabulex::plot
