#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plot/series.h"

namespace tabulex::plot {

// One curve: its name (for the legend), values and colour ("#RRGGBB").
struct Trace {
  std::string name;
  Series series;
  std::string colour;
};

// A plot area with its own y axis.
struct Panel {
  std::string yLabel;  // with the unit: "acceleration (cm/s²)"
  bool yLog = false;
  std::vector<Trace> traces;
  // The values the y axis spans, least and greatest, when it shares one scale with other
  // panels; otherwise its own traces' values.
  std::optional<std::pair<double, double>> yRange;
};

// Panels stacked one above the other, sharing the x axis, which is labelled below the last.
// Texts are given as read and escaped when written.
struct Figure {
  std::string title;  // the drawing's <title>: what a screen reader says of it
  std::string xLabel;
  bool xLog = false;  // a log x axis spans the values and little more (log_ticks_around)
  std::vector<Panel> panels;
  int panelHeight = 150;    // of each plot area, in pixels
  bool legend = false;      // names the first panel's traces, right of the panels
  std::string legendTitle;  // above the legend's names ("damping")
};

// Appends the figure as one <svg> element: a well-formed XML document of its own with texts as
// <text>, every plot area a <rect class="area">, ticks at round numbers, traces drawn from at
// most two points per pixel column.
void append_svg(std::string& out, const Figure& figure);

}  // namespace tabulex::plot
