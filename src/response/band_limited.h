#pragma once

#include <compare>
#include <complex>
#include <span>
#include <vector>

namespace tabulex {

// Every oscillator is stepped on the record resampled at least this many times as often: a
// straight line between samples then carries the band-limited record to its Nyquist frequency,
// where once resampled it would fold content into the band as much as it keeps.
inline constexpr int kLeastStepFactor = 2;

// And to at least this many intervals a period: the peaks between samples are found from each
// step's end values and slopes, which follow the response closely at such a spacing.
inline constexpr double kStepsPerPeriod = 8;

// And at most this many times: it reaches kStepsPerPeriod intervals a period down to an eighth
// of the sampling interval, far above the Nyquist frequency, where an oscillator only follows
// the ground.
inline constexpr int kMostStepFactor = 64;

// The factor by which the interval `dt` is divided to step an oscillator of `period` seconds:
// the least whole number from kLeastStepFactor to kMostStepFactor that gives kStepsPerPeriod
// intervals a period.
int step_factor(double period, double dt);

// From this many sampling intervals a period up, an oscillator's peaks are read at every other
// resampled sample, at the record's own samples (it is still stepped at every resampled one),
// and found between them from the cubic through their values and slopes: a period of 16
// intervals spans 16 of them, where the cubic follows the response to (pi / 16)^4 / 24, 6e-5.
inline constexpr double kPairedIntervals = 16;

// Whether an oscillator of `period` seconds on a record sampled at `dt` is stepped in pairs.
bool steps_in_pairs(double period, double dt);

// How the oscillators of a period are stepped: the record's resampling factor, and whether in
// pairs of steps.
struct Stepping {
  int factor = 1;
  bool paired = false;
  auto operator<=>(const Stepping&) const = default;
};

inline Stepping stepping_of(double period, double dt) {
  return {step_factor(period, dt), steps_in_pairs(period, dt)};
}

// The record as the band-limited signal its samples stand for: zero-padded at both ends by the
// longest period to be stepped (a record at rest before and after it), to a length of factors 2,
// 3 and 5, and held as the spectrum of that frame, from which it is resampled by ideal (FFT)
// interpolation.
class BandLimitedRecord {
 public:
  BandLimitedRecord(std::span<const double> samples, double dt, double longest_period);

  // The record at dt / factor from its first sample to its last, factor * (n - 1) + 1 values
  // (the samples themselves for fewer than 2), each frequency f raised by 1 / sinc^2(f dt /
  // factor): a straight line between the values passes f at sinc^2, so an oscillator stepped on
  // them meets the band-limited record's content as it is.
  std::vector<double> stepped(int factor) const;
  // The same into `out`, whose memory is reused.
  void stepped(int factor, std::vector<double>& out) const;

 private:
  std::vector<double> samples_;
  std::vector<std::complex<double>> spectrum_;  // bins 0 to frame / 2 of the padded frame
  size_t frame_ = 0, offset_ = 0;
};

}  // namespace tabulex
