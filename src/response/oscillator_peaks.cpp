#include "response/oscillator_peaks.h"

#include <algorithm>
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

// The loop over the members is the one the compiler vectorises. Built three times, for the
// baseline x86-64 (2 doubles a register), AVX2 (4) and AVX-512 (8, the whole batch), and the
// loader picks the one the processor runs. The file is built without contracting a multiply
// and an add into one instruction (-ffp-contract=off), so every build gives the same bits.
__attribute__((target_clones("default", "arch=x86-64-v3", "arch=x86-64-v4"))) BatchPeaks
oscillator_peaks(std::span<const double> ag, const OscillatorBatch& c) {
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

}  // namespace tabulex
