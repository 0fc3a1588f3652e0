#pragma once

#include <span>

namespace tabulex {

// Standard gravity in cm/s2, for the Arias intensity of an acceleration in cm/s2.
inline constexpr double kGravity = 980.665;

// What an acceleration record of `dt` seconds per sample shows, integrals by the trapezoidal
// rule over the samples. With a in cm/s2:
//   pga = max |a| (cm/s2), at pga_time seconds from the first sample (its first occurrence);
//   arias = pi / (2 g) * integral of a^2 (cm/s);
//   d5_75, d5_95: seconds between the instants where the running integral of a^2 reaches 5 %
//     and 75 % (95 %) of its whole, each found by linear interpolation between samples; NaN
//     when the record has no motion;
//   cav = integral of |a| (cm/s).
struct AccelerationMeasures {
  double pga = 0, pga_time = 0;
  double arias = 0;
  double d5_75 = 0, d5_95 = 0;
  double cav = 0;
};
AccelerationMeasures acceleration_measures(std::span<const double> acc, double dt);

// The largest absolute value; 0 for none.
double peak_value(std::span<const double> values);

// Housner's spectrum intensity: the integral of `psv` over the period from 0.1 s to 2.5 s by
// the trapezoidal rule on the given periods (ascending), the values at 0.1 s and 2.5 s
// interpolated linearly where they are not among them. NaN when the periods do not span that
// range.
double spectrum_intensity(std::span<const double> periods, std::span<const double> psv);

}  // namespace tabulex
