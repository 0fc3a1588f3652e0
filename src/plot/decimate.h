#pragma once

#include <vector>

#include "plot/scale.h"
#include "plot/series.h"

namespace tabulex::plot {

// A point of a drawing, in pixels.
struct PixelPoint {
  double x = 0;
  double y = 0;
};

// The series through the scales with at most two points per pixel column of the x scale: the
// least and the greatest value of the samples that fall in the column, in the order they came,
// at the column's centre. So every peak survives however many samples share a column, and a
// trace of 99,999 values costs no more to draw than the width of its plot. Columns are whole
// pixels counted from the left end of the x scale; samples that the scales cannot place (not a
// number; not positive on a log scale) are left out.
std::vector<PixelPoint> min_max_columns(const Series& series, const Scale& x, const Scale& y);

}  // namespace tabulex::plot
