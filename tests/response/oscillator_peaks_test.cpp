#include "response/oscillator_peaks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

#include "response/closed_form.h"
#include "response/oscillator_step.h"

namespace tabulex {
namespace {

using testing::Oscillator;
using testing::State;

struct Member {
  double period, damping;
};
// One batch: short and long periods, undamped and heavily damped, periods below two intervals
// (none a whole number of half intervals, where an undamped velocity is 0 at every sample).
constexpr std::array<Member, kBatchWidth> kMembers = {{{0.043, 0.0},
                                                       {0.1, 0.02},
                                                       {0.3, 0.05},
                                                       {1.0, 0.10},
                                                       {2.5, 0.20},
                                                       {5.0, 0.0},
                                                       {13.0, 0.05},
                                                       {0.07, 0.20}}};

struct Peaks {
  double sd = 0, sv = 0, sa = 0;
};

using Input = std::function<double(double t)>;
using Exact = std::function<State(const Oscillator&, double t)>;

std::vector<double> sampled(const Input& input, double dt, size_t n) {
  std::vector<double> ag(n);
  for (size_t i = 0; i < n; ++i) ag[i] = input(double(i) * dt);
  return ag;
}

// The closed form's peaks over the whole duration: at 64 instants an interval.
Peaks exact_peaks(const Member& m, const Exact& exact, double dt, size_t n) {
  const Oscillator oscillator(m.period, m.damping);
  Peaks peaks;
  constexpr size_t kDense = 64;
  for (size_t i = 0; n > 0 && i <= (n - 1) * kDense; ++i) {
    const State s = exact(oscillator, double(i) * dt / kDense);
    peaks.sd = std::max(peaks.sd, std::fabs(s.u));
    peaks.sv = std::max(peaks.sv, std::fabs(s.v));
    peaks.sa = std::max(peaks.sa, std::fabs(oscillator.absolute_acc(s)));
  }
  return peaks;
}

// Runs the batch of kMembers on the sampled input and compares every member's peaks with the
// closed form's, between the samples too.
void expect_peaks(const Input& input, const Exact& exact, double dt, size_t n, double tolerance) {
  OscillatorBatch batch;
  for (int j = 0; j < kBatchWidth; ++j) {
    batch.set(j, oscillator_step(kMembers[size_t(j)].period, kMembers[size_t(j)].damping, dt));
  }
  const BatchPeaks got = oscillator_peaks(sampled(input, dt, n), batch);
  for (size_t j = 0; j < kMembers.size(); ++j) {
    SCOPED_TRACE("period " + std::to_string(kMembers[j].period) + " damping " +
                 std::to_string(kMembers[j].damping) + " dt " + std::to_string(dt));
    const Peaks want = exact_peaks(kMembers[j], exact, dt, n);
    EXPECT_NEAR(got.sd[j], want.sd, tolerance * want.sd);
    EXPECT_NEAR(got.sv[j], want.sv, tolerance * want.sv);
    EXPECT_NEAR(got.sa[j], want.sa, tolerance * want.sa);
  }
}

// The displacement of every member at every sample against the closed form, relative to its
// largest.
void expect_exact_at_samples(const Input& input, const Exact& exact, double dt, size_t n) {
  OscillatorBatch batch;
  for (int j = 0; j < kBatchWidth; ++j) {
    batch.set(j, oscillator_step(kMembers[size_t(j)].period, kMembers[size_t(j)].damping, dt));
  }
  std::vector<double> u((n - 1) * kBatchWidth);
  BatchState state;
  oscillator_displacements(sampled(input, dt, n), batch, state, u);
  for (size_t j = 0; j < kMembers.size(); ++j) {
    const Oscillator oscillator(kMembers[j].period, kMembers[j].damping);
    double largest = 0, worst = 0;
    for (size_t i = 1; i < n; ++i) {
      const double want = exact(oscillator, double(i) * dt).u;
      largest = std::max(largest, std::fabs(want));
      worst = std::max(worst, std::fabs(u[(i - 1) * kBatchWidth + j] - want));
    }
    EXPECT_LE(worst, 1e-9 * largest) << "period " << kMembers[j].period << " dt " << dt;
  }
}

// An input that is a straight line between samples is followed exactly at the samples, whatever
// the period's ratio to the interval and however long the period; between them the peaks are
// those of a cubic through each step's ends, within a thousandth from 8 intervals a period (the
// shortest member's 0.043 s spans 8.6 and 21.5).
TEST(OscillatorPeaks, StepAndRampInputsMatchTheClosedForm) {
  const Input step = [](double) { return 150.0; };
  const Exact stepped = [](const Oscillator& o, double t) { return o.step(150.0, t); };
  const Input ramp = [](double t) { return -30.0 * t; };
  const Exact ramped = [](const Oscillator& o, double t) { return o.ramp(-30.0, t); };
  for (double dt : {0.005, 0.02}) {
    const size_t n = size_t(std::lround(20 / dt));
    expect_exact_at_samples(step, stepped, dt, n);
    expect_exact_at_samples(ramp, ramped, dt, n);
  }
  for (double dt : {0.005, 0.002}) {
    const size_t n = size_t(std::lround(20 / dt));
    expect_peaks(step, stepped, dt, n, 1e-3);
    expect_peaks(ramp, ramped, dt, n, 1e-3);
  }
}

// A sine sampled 400 times a cycle is a straight line between samples to about 1e-5 of its
// amplitude.
TEST(OscillatorPeaks, HarmonicInputMatchesTheClosedForm) {
  for (double input_period : {0.23, 1.7}) {
    const double w = 2 * std::numbers::pi / input_period;
    const double dt = input_period / 400;
    const size_t n = 12 * 400;
    expect_peaks([&](double t) { return 200 * std::sin(w * t); },
                 [&](const Oscillator& o, double t) { return o.harmonic(200, w, t); }, dt, n, 1e-4);
  }
}

// Sines from 0.01 to a quarter of a cycle a sample, as a record resampled twice over holds.
std::vector<double> half_band_input(size_t n) {
  std::vector<double> ag(n);
  const double cycles[] = {0.01, 0.037, 0.09, 0.16, 0.25};
  for (size_t i = 0; i < n; ++i) {
    for (size_t k = 0; k < std::size(cycles); ++k) {
      ag[i] += 100 / (1 + double(k)) * std::sin(2 * std::numbers::pi * cycles[k] * double(i) + k);
    }
  }
  return ag;
}

// Stepped two intervals at a time, the peaks read at every other sample and found between them
// from the cubic, a batch gives the peaks of the batch stepped one interval at a time within a
// thousandth from 21 intervals a period, its content up to the Nyquist frequency of the samples
// it reads.
TEST(OscillatorPeaks, APairedBatchGivesThePeaksOfSingleSteps) {
  constexpr double dt = 0.001;
  OscillatorBatch single, paired;
  for (int j = 0; j < kBatchWidth; ++j) {
    const OscillatorStep step =
        oscillator_step(kMembers[size_t(j)].period, kMembers[size_t(j)].damping, dt);
    single.set(j, step);
    paired.set_paired(j, step);
  }
  EXPECT_FALSE(single.paired);
  EXPECT_TRUE(paired.paired);
  const std::vector<double> ag = half_band_input(20001);
  const BatchPeaks want = oscillator_peaks(ag, single);
  const BatchPeaks got = oscillator_peaks(ag, paired);
  for (size_t j = 0; j < kMembers.size(); ++j) {
    SCOPED_TRACE("period " + std::to_string(kMembers[j].period));
    EXPECT_NEAR(got.sd[j], want.sd[j], 1e-3 * want.sd[j]);
    EXPECT_NEAR(got.sv[j], want.sv[j], 1e-3 * want.sv[j]);
    EXPECT_NEAR(got.sa[j], want.sa[j], 1e-3 * want.sa[j]);
  }
}

TEST(OscillatorPeaks, RestsAtTheFirstSampleAndWithoutInput) {
  OscillatorBatch batch;
  for (int j = 0; j < kBatchWidth; ++j) batch.set(j, oscillator_step(1.0, 0.05, 0.01));
  for (const std::vector<double>& ag :
       {std::vector<double>{}, std::vector<double>{100.0}, std::vector<double>(50, 0.0)}) {
    const BatchPeaks peaks = oscillator_peaks(ag, batch);
    for (int j = 0; j < kBatchWidth; ++j) {
      EXPECT_EQ(peaks.sd[j], 0);
      EXPECT_EQ(peaks.sv[j], 0);
      EXPECT_EQ(peaks.sa[j], 0);
    }
  }
}

// The builds for other processor levels differ in register width only: on a broadband input
// each gives the baseline's bits, member by member, alone and stepped beside another batch.
TEST(OscillatorPeaks, EveryBuildThisProcessorRunsGivesTheSameBits) {
  for (bool paired : {false, true}) {
    SCOPED_TRACE(paired ? "paired" : "single");
    // Stepped alone and as either of a pair: `other` holds the members in reverse.
    OscillatorBatch batch, other;
    for (int j = 0; j < kBatchWidth; ++j) {
      const OscillatorStep step =
          oscillator_step(kMembers[size_t(j)].period, kMembers[size_t(j)].damping, 0.01);
      batch.set(j, step, paired);
      other.set(kBatchWidth - 1 - j, step, paired);
    }
    std::vector<double> ag(3000);
    for (size_t i = 0; i < ag.size(); ++i) {
      ag[i] = 300 * std::sin(0.7 * double(i)) * std::cos(0.013 * double(i * i % 977));
    }
    const std::span<const KernelBuild> builds = kernel_builds();
    ASSERT_FALSE(builds.empty());
    const BatchPeaks base = builds.back().peaks(ag, batch);
    int compared = 0;
    for (const KernelBuild& build : builds) {
      if (!build.runs_here()) continue;
      SCOPED_TRACE(std::string(build.level));
      const BatchPeaks alone = build.peaks(ag, batch);
      const BatchPeakPair first = build.pair_peaks(ag, batch, other);
      const BatchPeakPair second = build.pair_peaks(ag, other, batch);
      const int mirror = kBatchWidth - 1;
      for (int j = 0; j < kBatchWidth; ++j) {
        for (const auto& [got, k] :
             {std::pair{alone, j}, std::pair{first[0], j}, std::pair{first[1], mirror - j},
              std::pair{second[1], j}, std::pair{second[0], mirror - j}}) {
          EXPECT_EQ(std::bit_cast<uint64_t>(got.sd[k]), std::bit_cast<uint64_t>(base.sd[j]));
          EXPECT_EQ(std::bit_cast<uint64_t>(got.sv[k]), std::bit_cast<uint64_t>(base.sv[j]));
          EXPECT_EQ(std::bit_cast<uint64_t>(got.sa[k]), std::bit_cast<uint64_t>(base.sa[j]));
        }
      }
      ++compared;
    }
    EXPECT_GE(compared, 1);
    const BatchPeaks chosen = oscillator_peaks(ag, batch);
    EXPECT_EQ(std::bit_cast<uint64_t>(chosen.sa[3]), std::bit_cast<uint64_t>(base.sa[3]));
  }
}

}  // namespace
}  // namespace tabulex
