#pragma once

#include <array>

namespace tabulex {

// The periods (seconds) and dampings (fractions of critical) of every computed spectrum: the
// grid of the examples' volume 3 file, 0.04 s to 13 s, finer at short periods. The README lists
// the same table.
inline constexpr std::array<double, 91> kSpectrumPeriods = {
    0.040, 0.045, 0.050, 0.055, 0.060, 0.065, 0.070, 0.075, 0.080, 0.085,  0.090,  0.095,  0.100,
    0.110, 0.120, 0.130, 0.140, 0.150, 0.160, 0.170, 0.180, 0.190, 0.200,  0.210,  0.220,  0.230,
    0.240, 0.250, 0.260, 0.270, 0.280, 0.290, 0.300, 0.320, 0.340, 0.360,  0.380,  0.400,  0.420,
    0.440, 0.460, 0.480, 0.500, 0.520, 0.540, 0.560, 0.580, 0.600, 0.650,  0.700,  0.750,  0.800,
    0.850, 0.900, 0.950, 1.000, 1.100, 1.200, 1.300, 1.400, 1.500, 1.600,  1.700,  1.800,  1.900,
    2.000, 2.200, 2.400, 2.600, 2.800, 3.000, 3.200, 3.400, 3.600, 3.800,  4.000,  4.500,  5.000,
    5.500, 6.000, 6.500, 7.000, 7.500, 8.000, 8.500, 9.000, 9.500, 10.000, 11.000, 12.000, 13.000};
inline constexpr std::array<double, 5> kSpectrumDampings = {0.0, 0.02, 0.05, 0.10, 0.20};

}  // namespace tabulex
