#pragma once

#include <array>
#include <string>
#include <vector>

namespace tabulex {

// The periods (seconds) and dampings (fractions of critical) of the computed spectra when no
// other grid is chosen: the grid of the examples' volume 3 file, 0.04 s to 13 s, finer at short
// periods. The README lists the same table.
inline constexpr std::array<double, 91> kSpectrumPeriods = {
    0.040, 0.045, 0.050, 0.055, 0.060, 0.065, 0.070, 0.075, 0.080, 0.085,  0.090,  0.095,  0.100,
    0.110, 0.120, 0.130, 0.140, 0.150, 0.160, 0.170, 0.180, 0.190, 0.200,  0.210,  0.220,  0.230,
    0.240, 0.250, 0.260, 0.270, 0.280, 0.290, 0.300, 0.320, 0.340, 0.360,  0.380,  0.400,  0.420,
    0.440, 0.460, 0.480, 0.500, 0.520, 0.540, 0.560, 0.580, 0.600, 0.650,  0.700,  0.750,  0.800,
    0.850, 0.900, 0.950, 1.000, 1.100, 1.200, 1.300, 1.400, 1.500, 1.600,  1.700,  1.800,  1.900,
    2.000, 2.200, 2.400, 2.600, 2.800, 3.000, 3.200, 3.400, 3.600, 3.800,  4.000,  4.500,  5.000,
    5.500, 6.000, 6.500, 7.000, 7.500, 8.000, 8.500, 9.000, 9.500, 10.000, 11.000, 12.000, 13.000};
inline constexpr std::array<double, 5> kSpectrumDampings = {0.0, 0.02, 0.05, 0.10, 0.20};

// The largest grid a run accepts.
inline constexpr size_t kMostPeriods = 1000;
inline constexpr size_t kMostDampings = 20;

// The periods and dampings the spectra are computed at. Period 0 stands for the ground itself
// (the row of peak ground acceleration).
struct SpectrumGrid {
  std::vector<double> periods;   // seconds, >= 0, in the order given
  std::vector<double> dampings;  // fractions of critical, 0 to below 1
};

SpectrumGrid default_spectrum_grid();

// The grid the words `periods=` and `dampings=` among `args` choose, in any letter case; the
// default grid's periods or dampings for a word that is absent, the last one for a word given
// twice. `periods=FIRST:LAST:COUNT` gives COUNT periods evenly spaced in log from FIRST to LAST
// (0 < FIRST < LAST, COUNT >= 2), `periods=P1,P2,...` the periods listed (0 allowed here),
// `dampings=D1,D2,...` the dampings listed in percent (0 to below 100). Other words are left
// alone. When a word's value is no grid (text that is no number, a negative period, 0 in a
// range, a damping of 100 % or more, more than kMostPeriods periods or kMostDampings dampings,
// none at all), returns an empty grid and sets `error` to one line beginning with "*" that names
// the word; otherwise clears `error`.
SpectrumGrid grid_from_words(const std::vector<std::string>& args, std::string& error);

}  // namespace tabulex
