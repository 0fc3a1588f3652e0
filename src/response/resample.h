#pragma once

#include <span>
#include <vector>

namespace tabulex {

// The oscillator of a period shorter than this many sampling intervals is stepped on a record
// resampled to at most a tenth of its period: between samples the record is a straight line,
// and a line through so few samples of a cycle misses the cycle's curvature.
inline constexpr double kIntervalsPerPeriod = 10;

// The whole factor by which the interval `dt` must be divided so that `period` spans at least
// kIntervalsPerPeriod intervals; 1 when it already does.
int resampling_factor(double period, double dt);

// The record band-limited and sampled `factor` times as often: the original samples kept, and
// `factor` - 1 values between each two of them by windowed-sinc interpolation, the record taken
// as 0 before its first and after its last sample (a record at rest around it, so nothing wraps).
// Returns factor * (n - 1) + 1 values for n samples (the input itself for a factor of 1).
std::vector<double> upsample(std::span<const double> samples, int factor);

}  // namespace tabulex
