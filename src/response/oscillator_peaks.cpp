#include "response/oscillator_peaks.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tabulex {

void OscillatorBatch::set(int j, const OscillatorStep& step) {
  const auto k = static_cast<size_t>(j);
  a11[k] = step.a11;
  a12[k] = step.a12;
  a21[k] = step.a21;
  a22[k] = step.a22;
  b11[k] = step.b11;
  b12[k] = step.b12;
  b21[k] = step.b21;
  b22[k] = step.b22;
  stiffness[k] = step.stiffness;
  viscous[k] = step.viscous;
}

namespace {

// The loop over the members is the one the compiler vectorises; each build below compiles it for
// its own processor level. The file is built without contracting a multiply and an add into one
// instruction (-ffp-contract=off), so every build gives the same bits.
[[gnu::always_inline]] inline BatchPeaks peaks_loop(std::span<const double> ag,
                                                    const OscillatorBatch& c) {
  constexpr int W = kBatchWidth;
  double u[W] = {}, v[W] = {}, sd[W] = {}, sv[W] = {}, sa[W] = {};
  for (size_t i = 1; i < ag.size(); ++i) {
    const double g0 = ag[i - 1];
    const double g1 = ag[i];
    for (int j = 0; j < W; ++j) {
      const double un = c.a11[j] * u[j] + c.a12[j] * v[j] + (c.b11[j] * g0 + c.b12[j] * g1);
      const double vn = c.a21[j] * u[j] + c.a22[j] * v[j] + (c.b21[j] * g0 + c.b22[j] * g1);
      u[j] = un;
      v[j] = vn;
      const double absolute = c.stiffness[j] * un + c.viscous[j] * vn;
      sd[j] = std::max(sd[j], std::fabs(un));
      sv[j] = std::max(sv[j], std::fabs(vn));
      sa[j] = std::max(sa[j], std::fabs(absolute));
    }
  }
  BatchPeaks peaks;
  for (int j = 0; j < W; ++j) {
    peaks.sd[j] = sd[j];
    peaks.sv[j] = sv[j];
    peaks.sa[j] = sa[j];
  }
  return peaks;
}

BatchPeaks peaks_baseline(std::span<const double> ag, const OscillatorBatch& c) {
  return peaks_loop(ag, c);
}

bool always() { return true; }

#if defined(__x86_64__)
// On x86-64 the loop is also built for AVX2 (4 doubles a register) and AVX-512 (8, the whole
// batch); the baseline holds 2 doubles a register.
[[gnu::target("arch=x86-64-v3")]] BatchPeaks peaks_v3(std::span<const double> ag,
                                                      const OscillatorBatch& c) {
  return peaks_loop(ag, c);
}

[[gnu::target("arch=x86-64-v4")]] BatchPeaks peaks_v4(std::span<const double> ag,
                                                      const OscillatorBatch& c) {
  return peaks_loop(ag, c);
}

// Asked feature by feature: not every compiler knows the level names here (processors with these
// features have the rest of their level too).
bool runs_v3() {
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") &&
         __builtin_cpu_supports("bmi2");
}
bool runs_v4() {
  return runs_v3() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
}

// Best first.
constexpr std::array<KernelBuild, 3> kBuilds = {{{"x86-64-v4", peaks_v4, runs_v4},
                                                 {"x86-64-v3", peaks_v3, runs_v3},
                                                 {"baseline", peaks_baseline, always}}};
#else
constexpr std::array<KernelBuild, 1> kBuilds = {{{"baseline", peaks_baseline, always}}};
#endif

KernelBuild::Function best_build() {
  for (const KernelBuild& build : kBuilds) {
    if (build.runs_here()) return build.peaks;
  }
  return peaks_baseline;
}

}  // namespace

std::span<const KernelBuild> kernel_builds() { return kBuilds; }

void oscillator_displacements(std::span<const double> ag, const OscillatorBatch& c,
                              BatchState& state, std::span<double> out) {
  constexpr int W = kBatchWidth;
  double u[W], v[W];
  for (int j = 0; j < W; ++j) {
    u[j] = state.u[size_t(j)];
    v[j] = state.v[size_t(j)];
  }
  for (size_t i = 1; i < ag.size(); ++i) {
    const double g0 = ag[i - 1];
    const double g1 = ag[i];
    double* row = out.data() + (i - 1) * W;
    for (int j = 0; j < W; ++j) {
      const double un = c.a11[j] * u[j] + c.a12[j] * v[j] + (c.b11[j] * g0 + c.b12[j] * g1);
      const double vn = c.a21[j] * u[j] + c.a22[j] * v[j] + (c.b21[j] * g0 + c.b22[j] * g1);
      u[j] = un;
      v[j] = vn;
      row[j] = un;
    }
  }
  for (int j = 0; j < W; ++j) {
    state.u[size_t(j)] = u[j];
    state.v[size_t(j)] = v[j];
  }
}

BatchPeaks oscillator_peaks(std::span<const double> ag, const OscillatorBatch& batch) {
  static const KernelBuild::Function chosen = best_build();
  return chosen(ag, batch);
}

}  // namespace tabulex
