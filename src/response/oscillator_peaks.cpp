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
  interval[k] = step.interval;
  reach[k] = 4.0 / 27 * step.interval;
}

namespace {

// The largest |p(s)| for 0 < s < 1 of the cubic with p(0) = x0, p(1) = x1, p'(0) = m0 and
// p'(1) = m1 (slopes per interval), at the roots of p'; 0 when p has no extremum there.
double cubic_peak(double x0, double x1, double m0, double m1) {
  const double a = 2 * (x0 - x1) + m0 + m1;
  const double b = 3 * (x1 - x0) - 2 * m0 - m1;
  // p'(s) = 3a s^2 + 2b s + m0, its roots taken the way that loses no digits.
  const double qa = 3 * a, qb = 2 * b;
  double roots[2] = {-1, -1};
  if (qa == 0) {
    if (qb != 0) roots[0] = -m0 / qb;
  } else {
    const double disc = qb * qb - 4 * qa * m0;
    if (disc >= 0) {
      const double q = -0.5 * (qb + std::copysign(std::sqrt(disc), qb));
      roots[0] = q / qa;
      if (q != 0) roots[1] = m0 / q;
    }
  }
  double peak = 0;
  for (double s : roots) {
    if (s > 0 && s < 1) peak = std::max(peak, std::fabs(x0 + s * (m0 + s * (b + s * a))));
  }
  return peak;
}

// Each member's state at a sample: displacement u, velocity v, k u + c v (the absolute
// acceleration, negated; its magnitude is Sa), g + k u + c v (the relative acceleration,
// negated) and the slope of k u + c v, with the magnitudes the bounds take.
constexpr double kNear = 0.9;

struct Lanes {
  double u[kBatchWidth], v[kBatchWidth], a[kBatchWidth], s[kBatchWidth], d[kBatchWidth];
  double au[kBatchWidth], av[kBatchWidth], aa[kBatchWidth];
};

// The loop over the members is the one the compiler vectorises; each build below compiles it for
// its own processor level. The file is built without contracting a multiply and an add into one
// instruction (-ffp-contract=off), so every build gives the same bits.
//
// Between two samples the peaks are those of the cubic through the step's end values and
// slopes (u' = v, v' = -s, a' = d). A cubic with end values x0, x1 and slopes m0, m1 stays
// within max(|x0|, |x1|) + 4/27 (|m0| + |m1|), so a step is looked into, member by member, only
// when that bound passes a peak so far: seldom, once the peaks have grown.
[[gnu::always_inline]] inline BatchPeaks sample_peaks_loop(std::span<const double> ag,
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

// The peaks at the samples first, by the lighter loop above; then the steps again, each looked
// into where it may hold a peak within kNear of those: the peaks grow from the start of the
// record, and without a first pass every step that raised them would be looked into.
[[gnu::always_inline]] inline BatchPeaks peaks_loop(std::span<const double> ag,
                                                    const OscillatorBatch& c) {
  constexpr int W = kBatchWidth;
  BatchPeaks peaks = sample_peaks_loop(ag, c);
  if (ag.size() < 2) return peaks;
  double sd[W], sv[W], sa[W];
  for (int j = 0; j < W; ++j) {
    sd[j] = peaks.sd[size_t(j)];
    sv[j] = peaks.sv[size_t(j)];
    sa[j] = peaks.sa[size_t(j)];
  }
  Lanes p{}, n{};
  for (int j = 0; j < W; ++j) {
    p.s[j] = ag[0];
    p.d[j] = -(c.viscous[j] * ag[0]);
  }
  for (size_t i = 1; i < ag.size(); ++i) {
    const double g0 = ag[i - 1];
    const double g1 = ag[i];
    long looked[W], any = 0;
    for (int j = 0; j < W; ++j) {
      const double un = c.a11[j] * p.u[j] + c.a12[j] * p.v[j] + (c.b11[j] * g0 + c.b12[j] * g1);
      const double vn = c.a21[j] * p.u[j] + c.a22[j] * p.v[j] + (c.b21[j] * g0 + c.b22[j] * g1);
      const double an = c.stiffness[j] * un + c.viscous[j] * vn;
      const double sn = an + g1;
      const double dn = c.stiffness[j] * vn - c.viscous[j] * sn;
      n.u[j] = un;
      n.v[j] = vn;
      n.a[j] = an;
      n.s[j] = sn;
      n.d[j] = dn;
      n.au[j] = std::fabs(un);
      n.av[j] = std::fabs(vn);
      n.aa[j] = std::fabs(an);
      // A step holds a peak of its own where the slope changes sign: it is looked into when
      // one of its ends comes within kNear of the peak so far.
      const long lu = long(p.v[j] * vn <= 0) & long(std::max(p.au[j], n.au[j]) > kNear * sd[j]);
      const long lv = long(p.s[j] * sn <= 0) & long(std::max(p.av[j], n.av[j]) > kNear * sv[j]);
      const long la = long(p.d[j] * dn <= 0) & long(std::max(p.aa[j], n.aa[j]) > kNear * sa[j]);
      looked[j] = lu | lv << 1 | la << 2;
      any |= looked[j];
    }
    if (any != 0) {
      for (int j = 0; j < W; ++j) {
        const double h = c.interval[j];
        if (looked[j] & 1) {
          sd[j] = std::max(sd[j], cubic_peak(p.u[j], n.u[j], h * p.v[j], h * n.v[j]));
        }
        if (looked[j] & 2) {
          sv[j] = std::max(sv[j], cubic_peak(p.v[j], n.v[j], -(h * p.s[j]), -(h * n.s[j])));
        }
        if (looked[j] & 4) {
          sa[j] = std::max(sa[j], cubic_peak(p.a[j], n.a[j], h * p.d[j], h * n.d[j]));
        }
      }
    }
    p = n;
  }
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
