#pragma once

#include <span>
#include <vector>

namespace tabulex {

// Every oscillator is stepped on the record resampled to at least this many intervals a period:
// its maxima are read at the samples, and a sinusoid's peak lies at most half an interval from
// one, where it is 1 - cos(pi / 40), 0.31 %, below the peak.
inline constexpr double kIntervalsPerPeriod = 40;

// Every oscillator is stepped on the record resampled at least this many times as often. Its
// relative velocity and absolute acceleration carry the ground's fastest content at every
// period, up to near the Nyquist frequency, where the record has 2 to 3 samples a cycle: read at
// those samples their peaks would be missed by up to half a cycle, read at 4 times as many by a
// few thousandths of that content.
inline constexpr int kMinimumFactor = 4;

// And at most this many times: it reaches 40 intervals a period down to periods of 0.625
// sampling intervals, far above the Nyquist frequency, where an oscillator only follows the
// ground; it bounds the memory of the resampled record at 64 times the record's.
inline constexpr int kMostFactor = 64;

// The whole factor by which the interval `dt` must be divided so that `period` spans at least
// kIntervalsPerPeriod intervals, from kMinimumFactor to kMostFactor.
int resampling_factor(double period, double dt);

// The samples to step on so that straight lines between them carry the band-limited record's
// content: a straight line between samples passes a frequency f at sinc^2(f dt), 1 - (pi f dt)^2
// / 3 for small f dt, and each sample plus a twelfth of its second difference, x[k] + (2 x[k] -
// x[k-1] - x[k+1]) / 12, raises f by 1 + (pi f dt)^2 / 3, so the two together leave 1 - 8/45 (pi
// f dt)^4: 7e-6 at 40 samples a cycle. The record is taken as 0 outside, as upsample() takes it.
std::vector<double> line_compensated(std::span<const double> samples);

// The record band-limited and sampled `factor` times as often: the original samples kept, and
// `factor` - 1 values between each two of them by windowed-sinc interpolation, the record taken
// as 0 before its first and after its last sample (a record at rest around it, so nothing wraps).
// Returns factor * (n - 1) + 1 values for n samples (the input itself for a factor of 1).
std::vector<double> upsample(std::span<const double> samples, int factor);

}  // namespace tabulex
