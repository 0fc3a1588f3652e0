/*
 * Draws a figure as one SVG element appended to a string: panels stacked one above another,
 * sharing a single x axis. append_svg works out the x ticks and the x scale once from the traces
 * of all panels, then hands both to each panel, so equal x values line up from panel to panel.
 * Each panel finds its own y range, ticks and scale before it draws, since grid, traces and marks
 * are all placed through that scale. SVG paints later elements over earlier ones, so the order of
 * the drawing calls decides what covers what.
 */
#include "plot/figure.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "plot/decimate.h"
#include "plot/escape.h"
#include "plot/extremes.h"
#include "plot/scale.h"
#include "plot/ticks.h"
#include "support/number_text.h"

namespace tabulex::plot {
namespace {

// Layout in pixels. Left of the plot areas: the y tick labels and the turned y label; below the
// last: the x tick labels and the x label; right: the legend when there is one.
constexpr int kWidth = 760;
constexpr int kLeft = 78;
constexpr int kRight = 16;
// Taken from the plot's width when there is a legend: 760 - 78 - 16 leaves 666 pixel columns
// without one and 570 with one. envelope.h sizes its stretches for the 666, so a wider plot area
// needs a look there too.
constexpr int kLegendWidth = 96;
constexpr int kTop = 10;
constexpr int kGap = 14;
// Has to hold the x tick labels, whose baseline is 17 pixels below the last plot area, and the x
// label at 38.
constexpr int kBottom = 46;
constexpr int kTickLength = 5;
constexpr int kMinorTickLength = 3;
constexpr int kYLabelOffset = 62;  // left of the plot area, the turned label's baseline
constexpr int kXLabelOffset = 38;  // below the last plot area, the x label's baseline
// About one labelled tick per this many pixels.
constexpr int kPixelsPerXTick = 80;
constexpr int kPixelsPerYTick = 32;
// Minor grid lines of a log axis only where its decades are at least this far apart: closer,
// they would grey the plot area over.
constexpr double kMinorGridDecade = 40;
// Legend rows: a line sample of this length, then the name.
constexpr int kLegendRow = 18;
constexpr int kLegendSample = 18;

constexpr std::string_view kAreaFill = "#fcfcfc";
constexpr std::string_view kGrid = "#e2e2e2";
constexpr std::string_view kMinorGrid = "#f0f0f0";
constexpr std::string_view kZeroLine = "#a8a8a8";
constexpr std::string_view kFrame = "#606060";
// Set as the fill of the root element, from which text without a fill of its own inherits it.
constexpr std::string_view kInk = "#222222";

// The least and greatest of the values a scale can place.
struct Range {
  // Starts reversed, so that the first value taken sets both ends and empty() holds until then. A
  // single value gives lo == hi, which is not empty.
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  bool empty() const { return lo > hi; }
  void take(double v, bool log) {
    if (!std::isfinite(v) || (log && v <= 0)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
};

Range x_range(const Figure& figure) {
  Range r;
  for (const Panel& panel : figure.panels) {
    for (const Trace& trace : panel.traces) {
      const Series& s = trace.series;
      if (s.size() == 0) continue;
      if (s.x.empty()) {
        // Without x values of its own a series is evenly spaced, so its first and last samples
        // bound it and the rest need not be visited.
        r.take(s.x_at(0), figure.xLog);
        r.take(s.x_at(s.size() - 1), figure.xLog);
      } else {
        for (size_t i = 0; i < s.size(); ++i) r.take(s.x[i], figure.xLog);
      }
    }
  }
  return r;
}

Range y_range(const Panel& panel) {
  Range r;
  if (panel.yRange) {
    // A fixed range passes through take as well, so its two ends may come in either order: (5, -5)
    // gives -5 to 5. The traces are then not looked at.
    r.take(panel.yRange->first, panel.yLog);
    r.take(panel.yRange->second, panel.yLog);
    return r;
  }
  for (const Trace& trace : panel.traces) {
    const Extremes e = extremes_of(trace.series.y.first(trace.series.size()), panel.yLog);
    if (e.empty()) continue;
    r.take(e.least, panel.yLog);
    r.take(e.greatest, panel.yLog);
  }
  return r;
}

AxisTicks ticks_for(const Range& r, bool log, int target) {
  // With nothing to place, an axis of 1 to 10 (log) or 0 to 1 stands in, so that the scale still
  // has two distinct ends and the empty panel gets its grid and frame.
  if (r.empty()) return log ? log_ticks(1, 10) : linear_ticks(0, 1, target);
  return log ? log_ticks(r.lo, r.hi) : linear_ticks(r.lo, r.hi, target);
}

AxisTicks x_ticks_for(const Range& r, bool log, int target) {
  if (!log || r.empty()) return ticks_for(r, log, target);
  return log_ticks_around(r.lo, r.hi);
}

std::string at(double pixels) {
  std::string text;
  // Rounds to whole tenths before writing: 12.34 becomes 123 tenths, written as 12.3.
  append_tenths(text, std::llround(pixels * 10));
  return text;
}

// A line on whole pixels looks sharp: its centre sits half a pixel in.
double crisp(double pixels) { return std::floor(pixels) + 0.5; }

// Appends the parts in order: the drawing is built piece by piece into one string.
void put(std::string& out, std::initializer_list<std::string_view> parts) {
  for (std::string_view part : parts) out += part;
}

// A straight line for a path: from (x, y), `length` pixels along `direction` ('h' or 'v').
void put_line(std::string& d, double x, double y, char direction, double length) {
  // The strings made by at() live until this whole statement ends, so the views of them stay valid
  // while put copies them. Storing such a view for later use would leave it dangling.
  put(d, {"M", at(x), " ", at(y), std::string_view(&direction, 1), at(length)});
}

// Escapes `content` but writes `extra` as it is, so `extra` must already be well-formed
// attributes. The anchor "start" is SVG's default and is left out.
void text(std::string& out, double x, double y, std::string_view anchor, std::string_view content,
          std::string_view extra = {}) {
  put(out, {"<text x=\"", at(x), "\" y=\"", at(y), "\""});
  if (anchor != "start") put(out, {" text-anchor=\"", anchor, "\""});
  if (!extra.empty()) put(out, {" ", extra});
  put(out, {">", xml_escaped(content), "</text>"});
}

// An empty path writes nothing, so callers can pass whatever they gathered. No stroke width is
// given: SVG's default of 1 is what makes the half-pixel centres of crisp() fill exactly one
// pixel.
void stroke_path(std::string& out, const std::string& d, std::string_view colour) {
  if (d.empty()) return;
  put(out, {"<path d=\"", d, "\" fill=\"none\" stroke=\"", colour, "\"/>"});
}

// The trace as a path in tenths of a pixel, each step relative to the one before (worked out
// from the rounded positions, so no error adds up): most steps are "l1-3.2" or "v12.5".
std::string trace_path(const std::vector<PixelPoint>& points) {
  std::string d;
  if (points.empty()) return d;
  d.reserve(points.size() * 8);
  // px and py hold the last position in rounded tenths. From (100.5, 50.04), kept as 1005 and 500,
  // to (101.5, 46.8), which is 1015 and 468, the step is 10 and -32 tenths: "l1-3.2".
  long long px = std::llround(points[0].x * 10);
  long long py = std::llround(points[0].y * 10);
  d += 'M';
  append_tenths(d, px);
  d += ' ';
  append_tenths(d, py);
  for (size_t i = 1; i < points.size(); ++i) {
    const long long x = std::llround(points[i].x * 10);
    const long long y = std::llround(points[i].y * 10);
    // Two points of one pixel column share its centre, so the stroke between a column's extremes
    // takes the shorter vertical form.
    if (x == px) {
      d += 'v';
    } else {
      d += 'l';
      append_tenths(d, x - px);
      // A minus sign already separates the two numbers; a step of zero or more needs the blank.
      if (y >= py) d += ' ';
    }
    append_tenths(d, y - py);
    px = x;
    py = y;
  }
  return d;
}

struct Area {
  int left = 0, top = 0, width = 0, height = 0;
  int right() const { return left + width; }
  int bottom() const { return top + height; }
};

// The absolute value matters because y scales run from the bottom up, which makes their pixels per
// unit negative. A log axis 200 pixels high keeps its minor grid over 5 decades (40 each) but not
// over 6 (about 33).
bool minor_grid(const Scale& s) { return !s.log || std::abs(s.per_unit()) >= kMinorGridDecade; }

void draw_x_grid(std::string& out, const AxisTicks& ticks, const Scale& xs, const Area& a) {
  std::string minor, major;
  if (minor_grid(xs)) {
    for (double v : ticks.minor) put_line(minor, crisp(xs(v)), a.top, 'v', a.height);
  }
  for (double v : ticks.major) put_line(major, crisp(xs(v)), a.top, 'v', a.height);
  // Minor lines go first so that major ones lie over them. Each set is gathered into one path,
  // which costs a single element however many lines it has.
  stroke_path(out, minor, kMinorGrid);
  stroke_path(out, major, kGrid);
}

void draw_y_axis(std::string& out, const AxisTicks& ticks, const Scale& ys, const Area& a,
                 bool log) {
  std::string minor, major, marks;
  for (double v : ticks.minor) {
    if (minor_grid(ys)) put_line(minor, a.left, crisp(ys(v)), 'h', a.width);
    // The negative length draws the mark leftwards, out of the plot area. Minor marks are drawn
    // even where the minor grid is left out.
    put_line(marks, a.left, crisp(ys(v)), 'h', -kMinorTickLength);
  }
  for (double v : ticks.major) {
    put_line(major, a.left, crisp(ys(v)), 'h', a.width);
    put_line(marks, a.left, crisp(ys(v)), 'h', -kTickLength);
  }
  stroke_path(out, minor, kMinorGrid);
  stroke_path(out, major, kGrid);
  // Needs zero strictly inside the axis: at either end the line would run along the frame. A log
  // axis has no zero to mark.
  if (!log && ticks.lo < 0 && ticks.hi > 0) {
    std::string zero;
    put_line(zero, a.left, crisp(ys(0)), 'h', a.width);
    stroke_path(out, zero, kZeroLine);
  }
  stroke_path(out, marks, kFrame);
  out += "<g class=\"y-ticks\">";
  for (size_t i = 0; i < ticks.major.size(); ++i) {
    // labels[i] belongs to major[i]. The text ends 8 pixels left of the area, and the dy shift
    // centres it on its tick.
    text(out, a.left - kTickLength - 3, ys(ticks.major[i]), "end", ticks.labels[i],
         "dy=\"0.35em\"");
  }
  out += "</g>";
}

void draw_x_ticks(std::string& out, const AxisTicks& ticks, const Scale& xs, const Area& a,
                  bool labelled) {
  std::string marks;
  for (double v : ticks.minor) put_line(marks, crisp(xs(v)), a.bottom(), 'v', kMinorTickLength);
  for (double v : ticks.major) put_line(marks, crisp(xs(v)), a.bottom(), 'v', kTickLength);
  stroke_path(out, marks, kFrame);
  // Panels above the last get marks but no numbers, as the gap of 14 pixels between panels has no
  // room for them.
  if (!labelled) return;
  out += "<g class=\"x-ticks\">";
  for (size_t i = 0; i < ticks.major.size(); ++i) {
    text(out, xs(ticks.major[i]), a.bottom() + kTickLength + 12, "middle", ticks.labels[i]);
  }
  out += "</g>";
}

void draw_legend(std::string& out, const Figure& figure, const Panel& panel, const Area& a) {
  const int x = a.right() + 12;
  out += "<g class=\"legend\">";
  int row = 0;
  if (!figure.legendTitle.empty()) {
    text(out, x, a.top + 10, "start", figure.legendTitle, "dy=\"0.35em\" font-weight=\"600\"");
    ++row;
  }
  for (size_t i = 0; i < panel.traces.size(); ++i, ++row) {
    // Rows are 18 pixels apart, counted from 10 below the area's top. With a title in row 0, the
    // first trace sits at 28.
    const double y = a.top + 10 + static_cast<double>(row) * kLegendRow;
    std::string d;
    put_line(d, x, y, 'h', kLegendSample);
    put(out, {"<path d=\"", d, "\" stroke=\"", xml_escaped(panel.traces[i].colour),
              "\" stroke-width=\"2\"/>"});
    text(out, x + kLegendSample + 6, y, "start", panel.traces[i].name, "dy=\"0.35em\"");
  }
  out += "</g>";
}

void put_rect(std::string& out, double x, double y, double width, double height,
              std::string_view attributes) {
  put(out, {"<rect x=\"", at(x), "\" y=\"", at(y), "\" width=\"", at(width), "\" height=\"",
            at(height), "\" ", attributes, "/>"});
}

void draw_panel(std::string& out, const Figure& figure, const Panel& panel, const AxisTicks& xTicks,
                const Scale& xs, const Area& a, bool last) {
  const Range yr = y_range(panel);
  const AxisTicks yTicks = ticks_for(yr, panel.yLog, std::max(2, a.height / kPixelsPerYTick));
  // The scale spans the ends of the ticks, not of the data. Its low end is the area's bottom
  // because SVG's y grows downwards.
  const Scale ys{yTicks.lo, yTicks.hi, double(a.bottom()), double(a.top), panel.yLog};

  out += "<g class=\"panel\">";
  std::string areaFill = "class=\"area\" fill=\"";
  put(areaFill, {kAreaFill, "\""});
  put_rect(out, a.left, a.top, a.width, a.height, areaFill);
  draw_x_grid(out, xTicks, xs, a);
  draw_y_axis(out, yTicks, ys, a, panel.yLog);
  for (const Trace& trace : panel.traces) {
    // Thinned to at most two points per pixel column, so a trace has at most 1332 points on a plot
    // 666 wide.
    const std::string d = trace_path(min_max_columns(trace.series, xs, ys));
    if (d.empty()) continue;
    put(out, {"<path class=\"trace\" d=\"", d, "\" fill=\"none\" stroke=\"",
              xml_escaped(trace.colour), "\" stroke-width=\"1.2\" stroke-linejoin=\"round\"/>"});
  }
  if (yr.empty()) {
    std::string grey = "fill=\"";
    put(grey, {kFrame, "\""});
    text(out, a.left + a.width / 2.0, a.top + a.height / 2.0, "middle", "no values to draw", grey);
  }
  // The frame lies just outside the area, which keeps its fill to the edge.
  std::string frame = "fill=\"none\" stroke=\"";
  put(frame, {kFrame, "\""});
  // Half a pixel out, the frame's one-pixel stroke covers left - 1 to left and touches none of the
  // area.
  put_rect(out, a.left - 0.5, a.top - 0.5, a.width + 1, a.height + 1, frame);
  draw_x_ticks(out, xTicks, xs, a, last);
  put(out,
      {"<text transform=\"translate(", at(a.left - kYLabelOffset), " ", at(a.top + a.height / 2.0),
       ") rotate(-90)\" text-anchor=\"middle\">", xml_escaped(panel.yLabel), "</text>"});
  // Compares addresses, not contents, so `panel` must be the element of figure.panels itself; a
  // copy would never get the legend.
  if (figure.legend && &panel == &figure.panels.front()) draw_legend(out, figure, panel, a);
  out += "</g>";
}

}  // namespace

void append_svg(std::string& out, const Figure& figure) {
  const int panels = static_cast<int>(figure.panels.size());
  const int right = kRight + (figure.legend ? kLegendWidth : 0);
  const int areaWidth = kWidth - kLeft - right;
  // Three panels of 150 pixels give 10 + 450 + 28 + 46 = 534. The max keeps a figure without
  // panels from subtracting a gap.
  const int height = kTop + panels * figure.panelHeight + std::max(0, panels - 1) * kGap + kBottom;

  const AxisTicks xTicks =
      x_ticks_for(x_range(figure), figure.xLog, std::max(2, areaWidth / kPixelsPerXTick));
  const Scale xs{xTicks.lo, xTicks.hi, double(kLeft), double(kLeft + areaWidth), figure.xLog};

  const std::string w = std::to_string(kWidth);
  const std::string h = std::to_string(height);
  put(out, {"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"", w, "\" height=\"", h,
            "\" viewBox=\"0 0 ", w, " ", h, "\" role=\"img\" font-family=\"sans-serif\" ",
            "font-size=\"11\" fill=\"", kInk, "\">"});
  put(out, {"<title>", xml_escaped(figure.title), "</title>"});
  for (int p = 0; p < panels; ++p) {
    // Must step as the height above does: in that example the third panel starts at 338 and ends
    // at 488, which is also lastBottom.
    const Area a{kLeft, kTop + p * (figure.panelHeight + kGap), areaWidth, figure.panelHeight};
    draw_panel(out, figure, figure.panels[size_t(p)], xTicks, xs, a, p == panels - 1);
  }
  const int lastBottom = height - kBottom;
  text(out, kLeft + areaWidth / 2.0, lastBottom + kXLabelOffset, "middle", figure.xLabel);
  out += "</svg>\n";
}

}  // namespace tabulex::plot
