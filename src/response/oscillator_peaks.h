#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "response/oscillator_step.h"

namespace tabulex {

// Oscillators stepped side by side: a batch fills the vector registers, and its members'
// recurrences are independent, so one member's latency hides behind the others' arithmetic.
inline constexpr int kBatchWidth = 8;

// The coefficients of one batch, entry by entry (structure of arrays).
struct OscillatorBatch {
  alignas(64) std::array<double, kBatchWidth> a11{}, a12{}, a21{}, a22{};
  alignas(64) std::array<double, kBatchWidth> b11{}, b12{}, b21{}, b22{};
  alignas(64) std::array<double, kBatchWidth> stiffness{}, viscous{};
  // In a paired batch, the weights of the sample between the two ends of a step.
  alignas(64) std::array<double, kBatchWidth> m1{}, m2{};
  // The interval from one sample where the peaks are read to the next.
  alignas(64) std::array<double, kBatchWidth> interval{};
  // Whether each step spans two intervals of the input, the samples between read as inputs
  // only: the peaks are read at every other sample and found between them from the cubic.
  bool paired = false;

  // Member `j` takes the coefficients of `step`.
  void set(int j, const OscillatorStep& step);
  // Member `j` takes the coefficients of two steps of `step` in one, and the batch is paired.
  void set_paired(int j, const OscillatorStep& step);
  // set_paired() when `inPairs`, else set().
  void set(int j, const OscillatorStep& step, bool inPairs) {
    if (inPairs) {
      set_paired(j, step);
    } else {
      set(j, step);
    }
  }
};

// The largest |u|, |u'| and |u'' + ag| of each member over the samples.
struct BatchPeaks {
  std::array<double, kBatchWidth> sd{}, sv{}, sa{};
};

// Drives every member of `batch` from rest through the ground acceleration `ag` (its samples at
// the interval the batch was made for, taken as a straight line between them), and returns the
// peaks from the first sample (where all three are 0) to the last, between the samples too: there
// those of the cubic through each step's end values and slopes, within (pi dt / T)^4 / 24 of
// the response at the oscillator's own period, dt the batch's `interval`. A paired batch reads
// its peaks at every other sample of `ag`, which then has an odd number of samples. `ag` holds
// no NaN.
// Runs the build of the kernel best suited to the processor, chosen at the first call.
BatchPeaks oscillator_peaks(std::span<const double> ag, const OscillatorBatch& batch);

// The peaks of two batches of the same stepping (both paired or neither) on one record, each
// the bits oscillator_peaks() gives it alone, in less time: the two are stepped side by side.
using BatchPeakPair = std::array<BatchPeaks, 2>;
BatchPeakPair oscillator_peaks(std::span<const double> ag, const OscillatorBatch& first,
                               const OscillatorBatch& second);

// The relative displacement and velocity of every member of a batch at one sample.
struct BatchState {
  std::array<double, kBatchWidth> u{}, v{};
};

// Steps every member of `batch` from `state` at the first sample of `ag` through the rest of it,
// by the same recurrence as oscillator_peaks(), and writes member j's relative displacement
// after step i (at sample i, or 2 i for a paired batch) to `u[(i - 1) * kBatchWidth + j]`, and
// its velocity there to `v` when `v` is not empty; leaves in `state` the state at the last
// sample stepped to, so a long record may be stepped in stretches that share their end samples
// (of an even number of intervals for a paired batch). `u` and `v` hold at least as many values
// as steps times kBatchWidth.
void oscillator_displacements(std::span<const double> ag, const OscillatorBatch& batch,
                              BatchState& state, std::span<double> u, std::span<double> v = {});

// The largest |p(s)| for 0 < s < 1 of the cubic with p(0) = x0, p(1) = x1, p'(0) = m0 and
// p'(1) = m1 (slopes per interval), at the roots of p'; 0 when p has no extremum there.
double cubic_peak(double x0, double x1, double m0, double m1);

// One build of the kernel: compiled for a processor level, run only where `runs_here`.
struct KernelBuild {
  using Function = BatchPeaks (*)(std::span<const double>, const OscillatorBatch&);
  using PairFunction = BatchPeakPair (*)(std::span<const double>, const OscillatorBatch&,
                                         const OscillatorBatch&);
  std::string_view level;
  Function peaks;
  PairFunction pair_peaks;
  bool (*runs_here)();
};

// Every build in the program, best first; the last, the baseline, runs everywhere.
std::span<const KernelBuild> kernel_builds();

}  // namespace tabulex
