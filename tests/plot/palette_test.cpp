#include "plot/palette.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace tabulex::plot {
namespace {

using Rgb = std::array<double, 3>;

// Linear-light sRGB of "#RRGGBB".
Rgb linear(std::string_view hex) {
  Rgb rgb{};
  for (int k = 0; k < 3; ++k) {
    const double c = std::stoi(std::string(hex.substr(1 + 2 * k, 2)), nullptr, 16) / 255.0;
    rgb[k] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  }
  return rgb;
}

Rgb times(const std::array<Rgb, 3>& m, const Rgb& v) {
  Rgb out{};
  for (int r = 0; r < 3; ++r) out[r] = m[r][0] * v[0] + m[r][1] * v[1] + m[r][2] * v[2];
  return out;
}

// CIELAB of a linear-light sRGB colour (D65).
Rgb lab(const Rgb& rgb) {
  const Rgb xyz =
      times({{{0.4124, 0.3576, 0.1805}, {0.2126, 0.7152, 0.0722}, {0.0193, 0.1192, 0.9505}}}, rgb);
  const Rgb white = {0.9505, 1.0, 1.089};
  Rgb f{};
  for (int k = 0; k < 3; ++k) {
    const double t = xyz[k] / white[k];
    f[k] = t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116;
  }
  return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

// How far apart two colours look for the eye that `vision` simulates (Machado, Oliveira and
// Fernandes 2009, full severity), as CIELAB distance.
double distance(std::string_view a, std::string_view b, const std::array<Rgb, 3>& vision) {
  const Rgb la = lab(times(vision, linear(a)));
  const Rgb lb = lab(times(vision, linear(b)));
  return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

const std::array<std::array<Rgb, 3>, 4> kVisions = {{
    {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    {{{0.152286, 1.052583, -0.204868},
      {0.114503, 0.786281, 0.099216},
      {-0.003882, -0.048116, 1.051998}}},  // protanopia
    {{{0.367322, 0.860646, -0.227968},
      {0.280085, 0.672501, 0.047413},
      {-0.011820, 0.042940, 0.968881}}},  // deuteranopia
    {{{1.255528, -0.076749, -0.178779},
      {-0.078411, 0.930809, 0.147602},
      {0.004733, 0.691367, 0.303900}}},  // tritanopia
}};

double least_distance(std::string_view a, std::string_view b) {
  double least = 1e9;
  for (const auto& vision : kVisions) least = std::min(least, distance(a, b, vision));
  return least;
}

// Clearly different for every common kind of vision, not just different numbers.
constexpr double kApart = 25;

TEST(DampingColours, NeighboursAndTheDefaultGridsDampingsLookApartToEveryEye) {
  for (size_t i = 1; i < kDampingColours.size(); ++i) {
    EXPECT_GT(least_distance(kDampingColours[i - 1].colour, kDampingColours[i].colour), kApart)
        << kDampingColours[i - 1].damping << " and " << kDampingColours[i].damping;
  }
  const std::array<double, 5> grid = {0, 0.02, 0.05, 0.1, 0.2};
  const std::vector<std::string_view> colours = damping_colours(grid);
  for (size_t i = 0; i < colours.size(); ++i) {
    for (size_t j = i + 1; j < colours.size(); ++j) {
      EXPECT_GT(least_distance(colours[i], colours[j]), kApart) << grid[i] << " and " << grid[j];
    }
  }
}

TEST(DampingColours, AUsualDampingKeepsItsColourAndOthersTakeTheFreeOnes) {
  // 2 % is the same whatever else is drawn with it; 2.5 % and 4 % take the table's first colours
  // that the figure leaves free (sky blue is 2 %'s, so orange and wine).
  const std::array<double, 2> alone = {0.02, 0.05};
  const std::array<double, 4> mixed = {0.0, 0.025, 0.02, 0.04};
  EXPECT_EQ(damping_colours(alone),
            (std::vector<std::string_view>{kDampingColours[1].colour, kDampingColours[3].colour}));
  EXPECT_EQ(damping_colours(mixed),
            (std::vector<std::string_view>{kDampingColours[0].colour, kDampingColours[2].colour,
                                           kDampingColours[1].colour, kDampingColours[3].colour}));
}

}  // namespace
}  // namespace tabulex::plot
