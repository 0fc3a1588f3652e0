#pragma once

#include <array>
#include <string_view>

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

}  // namespace tabulex::plot
