#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace tabulex::plot {

// Colours that readers with any common colour vision deficiency tell apart (the palette of
// Okabe and Ito), dark enough on white; yellow is left out as too faint for thin lines.
inline constexpr std::array<std::string_view, 7> kPalette = {
    "#0072B2",  // blue
    "#D55E00",  // vermillion
    "#009E73",  // bluish green
    "#CC79A7",  // reddish purple
    "#E69F00",  // orange
    "#56B4E9",  // sky blue
    "#000000",  // black
};

// The colour of the n-th curve of a figure; after the last the colours come round again.
inline std::string_view palette_colour(size_t n) { return kPalette[n % kPalette.size()]; }

// A usual damping (a fraction of critical) and the colour its curves have on every page.
struct DampingColour {
  double damping;
  std::string_view colour;
};

// The colours of the usual dampings, the same on every page: Okabe and Ito's colours with three
// darker ones (wine, indigo, olive), ordered so that neighbouring dampings, and any two of the
// default grid's (0, 2, 5, 10, 20 %), stay far apart in colour for normal vision and simulated
// protanopia, deuteranopia and tritanopia alike (CIELAB distance 30 or more).
inline constexpr std::array<DampingColour, 9> kDampingColours = {{
    {0.00, "#000000"},  // black
    {0.02, "#56B4E9"},  // sky blue
    {0.03, "#E69F00"},  // orange
    {0.05, "#882255"},  // wine
    {0.07, "#0072B2"},  // blue
    {0.10, "#D55E00"},  // vermillion
    {0.15, "#009E73"},  // bluish green
    {0.20, "#332288"},  // indigo
    {0.30, "#999933"},  // olive
}};

// The colour of each of a figure's dampings, in order: a usual damping's own colour; any other
// the next of the table's colours that no damping of the figure has (round again after the
// last).
std::vector<std::string_view> damping_colours(std::span<const double> dampings);

}  // namespace tabulex::plot
