#pragma once

#include <array>
#include <span>
#include <vector>

namespace tabulex::rotd {

// The rotation angles: 0 to 179 degrees in steps of one, from the first component towards the
// second.
inline constexpr int kAngles = 180;

// The spectra of a horizontal pair at one period and damping. The peak response at angle a is
// that of the motion acc1 cos(a) + acc2 sin(a); RotD50 is the median of the kAngles peaks
// (halfway between the two middle ones) and RotD100 the largest, first reached at
// `rotd100_angle` degrees. `psa1` and `psa2` are the two components' own PSA (the peaks at 0 and
// 90 degrees), `gm_psa` their geometric mean. PSA is (2 pi / T)^2 times the peak displacement,
// in the units of the acceleration.
struct RotdRow {
  double period = 0, damping = 0;
  double rotd50_psa = 0, rotd100_psa = 0, rotd100_angle = 0, gm_psa = 0;
  double rotd50_sd = 0, rotd100_sd = 0;
  double psa1 = 0, psa2 = 0;
};

// RotD50, RotD100 and the geometric mean of the pair `acc1`, `acc2` sampled at `dt` seconds,
// over their common samples, for every damping and, within each, every period: the rows in the
// order dampings[0] periods[0], dampings[0] periods[1], ... Each oscillator is stepped on each
// component as the response spectra step it (the same resampled record and steps, the peaks at
// the same samples and, between them, along the cubic through each step's ends); the rotated
// responses are the same rotation of the two. A period under a hundredth of `dt` (0 among them)
// is the ground: the peaks of the rotated acceleration at the samples, displacement 0. No NaN in
// the inputs, `dt` > 0, periods >= 0, dampings 0 to below 1.
std::vector<RotdRow> rotd_spectra(std::span<const double> acc1, std::span<const double> acc2,
                                  double dt, std::span<const double> periods,
                                  std::span<const double> dampings);

// The largest |x[i] cos(a) + y[i] sin(a)| over i at each angle a of 0 .. 179 degrees.
std::array<double, kAngles> rotated_peaks(std::span<const double> x, std::span<const double> y);

// The median of the peaks as numpy.percentile takes it (the mean of the two middle values).
double median(std::array<double, kAngles> peaks);

}  // namespace tabulex::rotd
