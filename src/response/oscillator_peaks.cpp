#include "response/oscillator_peaks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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
}

void OscillatorBatch::set_paired(int j, const OscillatorStep& step) {
  const auto k = static_cast<size_t>(j);
  // x2 = A (A x0 + B0 g0 + B1 gm) + B0 gm + B1 g2, for the one step's A, B0 and B1.
  a11[k] = step.a11 * step.a11 + step.a12 * step.a21;
  a12[k] = step.a11 * step.a12 + step.a12 * step.a22;
  a21[k] = step.a21 * step.a11 + step.a22 * step.a21;
  a22[k] = step.a21 * step.a12 + step.a22 * step.a22;
  b11[k] = step.a11 * step.b11 + step.a12 * step.b21;
  b21[k] = step.a21 * step.b11 + step.a22 * step.b21;
  m1[k] = step.a11 * step.b12 + step.a12 * step.b22 + step.b11;
  m2[k] = step.a21 * step.b12 + step.a22 * step.b22 + step.b21;
  b12[k] = step.b12;
  b22[k] = step.b22;
  stiffness[k] = step.stiffness;
  viscous[k] = step.viscous;
  interval[k] = 2 * step.interval;
  paired = true;
}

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

namespace {

// A step is looked into when one of its ends comes within this share of the peak at the
// samples: at 8 intervals a period a peak lies at most 1 - cos(pi / 8), 7.6 %, above the samples
// around it.
constexpr double kNear = 0.9;

// Steps taken together: the first pass keeps each stretch's starting state and largest values
// at its samples, the second steps again only the stretches that come near a peak.
constexpr size_t kStretch = 64;

// Each member's state at a sample: displacement u, velocity v, a = k u + c v (the absolute
// acceleration, negated; its magnitude is Sa), s = g + k u + c v (the relative acceleration,
// negated) and d = k v - c s (the slope of a), with the magnitudes of u, v and a.
struct Lanes {
  double u[kBatchWidth], v[kBatchWidth], a[kBatchWidth], s[kBatchWidth], d[kBatchWidth];
  double au[kBatchWidth], av[kBatchWidth], aa[kBatchWidth];
};

// A stretch's state at its first sample, the largest |u|, |v| and |a| at its samples, its first
// included, and of the ground the largest |g| and step |g1 - g0|.
// The first pass writes every field of each stretch it adds, so adding one clears nothing
// first (a value-initialised stretch was cleared, 336 bytes, at every 64 steps).
struct Stretch {
  Stretch() {}
  double u[kBatchWidth], v[kBatchWidth];
  double top_u[kBatchWidth], top_v[kBatchWidth], top_a[kBatchWidth];
  double ground, rise;
};

// The loops over the members are the ones the compiler vectorises; each build below compiles
// them for its own processor level. The file is built without contracting a multiply and an add
// into one instruction (-ffp-contract=off), so every build gives the same bits.
//
// A step's end from its start (u, v) and the ground at its start, middle (paired only) and end.
template <size_t S>
[[gnu::always_inline]] inline void step_ends(const OscillatorBatch& c, int j, double u, double v,
                                             double g0, double gm, double g1, double& un,
                                             double& vn) {
  if constexpr (S == 2) {
    un = c.a11[j] * u + c.a12[j] * v + (c.b11[j] * g0 + c.m1[j] * gm + c.b12[j] * g1);
    vn = c.a21[j] * u + c.a22[j] * v + (c.b21[j] * g0 + c.m2[j] * gm + c.b22[j] * g1);
  } else {
    un = c.a11[j] * u + c.a12[j] * v + (c.b11[j] * g0 + c.b12[j] * g1);
    vn = c.a21[j] * u + c.a22[j] * v + (c.b21[j] * g0 + c.b22[j] * g1);
  }
}

// First pass: every step, the peaks at the samples, each stretch's start and largest values.
// Steps span S samples of `ag`; step i ends at sample S i. N batches are stepped side by side:
// each member's next state waits for its last, and another batch's steps fill that wait.
template <size_t S, size_t N>
[[gnu::always_inline]] inline void sample_pass(std::span<const double> ag,
                                               const OscillatorBatch* const* cs,
                                               std::vector<Stretch>* stretches,
                                               double (*sd)[kBatchWidth], double (*sv)[kBatchWidth],
                                               double (*sa)[kBatchWidth]) {
  constexpr int W = kBatchWidth;
  double u[N][W] = {}, v[N][W] = {};
  const size_t ends = (ag.size() - 1) / S + 1;
  for (size_t first = 1; first < ends; first += kStretch) {
    const size_t last = std::min(first + kStretch, ends);
    Stretch* st[N];
    double tu[N][W], tv[N][W], ta[N][W];
    for (size_t b = 0; b < N; ++b) {
      const OscillatorBatch& c = *cs[b];
      st[b] = &stretches[b].emplace_back();
      for (int j = 0; j < W; ++j) {
        st[b]->u[j] = u[b][j];
        st[b]->v[j] = v[b][j];
        tu[b][j] = std::fabs(u[b][j]);
        tv[b][j] = std::fabs(v[b][j]);
        ta[b][j] = std::fabs(c.stiffness[j] * u[b][j] + c.viscous[j] * v[b][j]);
      }
    }
    double ground = std::fabs(ag[S * (first - 1)]), rise = 0;
    for (size_t i = first; i < last; ++i) {
      const double g0 = ag[S * i - S];
      const double gm = ag[S * i - 1];
      const double g1 = ag[S * i];
      ground = std::max(ground, std::fabs(g1));
      if constexpr (S == 2) {
        ground = std::max(ground, std::fabs(gm));
        // The ground's slope over half a step, per step.
        rise = std::max(rise, 2 * std::max(std::fabs(gm - g0), std::fabs(g1 - gm)));
      } else {
        rise = std::max(rise, std::fabs(g1 - g0));
      }
      for (size_t b = 0; b < N; ++b) {
        const OscillatorBatch& c = *cs[b];
        for (int j = 0; j < W; ++j) {
          double un, vn;
          step_ends<S>(c, j, u[b][j], v[b][j], g0, gm, g1, un, vn);
          u[b][j] = un;
          v[b][j] = vn;
          const double absolute = c.stiffness[j] * un + c.viscous[j] * vn;
          tu[b][j] = std::max(tu[b][j], std::fabs(un));
          tv[b][j] = std::max(tv[b][j], std::fabs(vn));
          ta[b][j] = std::max(ta[b][j], std::fabs(absolute));
        }
      }
    }
    for (size_t b = 0; b < N; ++b) {
      st[b]->ground = ground;
      st[b]->rise = rise;
      for (int j = 0; j < W; ++j) {
        st[b]->top_u[j] = tu[b][j];
        st[b]->top_v[j] = tv[b][j];
        st[b]->top_a[j] = ta[b][j];
        sd[b][j] = std::max(sd[b][j], tu[b][j]);
        sv[b][j] = std::max(sv[b][j], tv[b][j]);
        sa[b][j] = std::max(sa[b][j], ta[b][j]);
      }
    }
  }
}

// A cubic on [0, 1] with end values x0, x1 and end slopes m0, m1 lies within max(|x0|, |x1|) +
// 4/27 (|m0| + |m1|) of zero (the weights of the slopes peak at 4/27): a step whose bound stays
// below the peak so far, by more than the rounding of either, cannot raise it and is not solved.
constexpr double kSlopeWeight = 4.0 / 27;
constexpr double kBoundSlack = 1e-9;

// Raises `peak` to the cubic's extremum inside the step when that is larger; `ends` is the larger
// of |x0| and |x1|.
[[gnu::always_inline]] inline void raise_by_cubic(double x0, double x1, double m0, double m1,
                                                  double ends, double& peak) {
  if ((ends + kSlopeWeight * (std::fabs(m0) + std::fabs(m1))) * (1 + kBoundSlack) <= peak) return;
  peak = std::max(peak, cubic_peak(x0, x1, m0, m1));
}

// Second pass over one stretch, steps `first` to `last` - 1, from its start: between
// two samples the peaks are those of the cubic through the step's end values and slopes (u' =
// v, v' = -s, a' = d). A step holds a peak of its own where a slope changes sign; it is looked
// into, member by member, when one of its ends comes within kNear of the peak so far.
template <size_t S>
[[gnu::always_inline]] inline void refine_stretch(std::span<const double> ag,
                                                  const OscillatorBatch& c, const Stretch& st,
                                                  size_t first, size_t last, double* sd, double* sv,
                                                  double* sa) {
  constexpr int W = kBatchWidth;
  Lanes p, n;
  const double g = ag[S * (first - 1)];
  for (int j = 0; j < W; ++j) {
    p.u[j] = st.u[j];
    p.v[j] = st.v[j];
    p.a[j] = c.stiffness[j] * p.u[j] + c.viscous[j] * p.v[j];
    p.s[j] = p.a[j] + g;
    p.d[j] = c.stiffness[j] * p.v[j] - c.viscous[j] * p.s[j];
    p.au[j] = std::fabs(p.u[j]);
    p.av[j] = std::fabs(p.v[j]);
    p.aa[j] = std::fabs(p.a[j]);
  }
  for (size_t i = first; i < last; ++i) {
    const double g0 = ag[S * i - S];
    const double gm = ag[S * i - 1];
    const double g1 = ag[S * i];
    long looked[W], any = 0;
    for (int j = 0; j < W; ++j) {
      double un, vn;
      step_ends<S>(c, j, p.u[j], p.v[j], g0, gm, g1, un, vn);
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
          raise_by_cubic(p.u[j], n.u[j], h * p.v[j], h * n.v[j], std::max(p.au[j], n.au[j]), sd[j]);
        }
        if (looked[j] & 2) {
          raise_by_cubic(p.v[j], n.v[j], -(h * p.s[j]), -(h * n.s[j]), std::max(p.av[j], n.av[j]),
                         sv[j]);
        }
        if (looked[j] & 4) {
          raise_by_cubic(p.a[j], n.a[j], h * p.d[j], h * n.d[j], std::max(p.aa[j], n.aa[j]), sa[j]);
        }
      }
    }
    p = n;
  }
}

// The peaks at the samples first, then the stretches that come within kNear of them stepped
// again for the peaks between samples: the peaks grow from the start of the record, and in a
// single pass every step that raised them would be looked into.
template <size_t S, size_t N>
[[gnu::always_inline]] inline void peaks_loop(std::span<const double> ag,
                                              const OscillatorBatch* const* cs, BatchPeaks* out) {
  constexpr int W = kBatchWidth;
  double sd[N][W] = {}, sv[N][W] = {}, sa[N][W] = {};
  // Kept from batch to batch: a fresh page of memory costs more than the values in it.
  thread_local std::vector<Stretch> stretches[2];
  for (size_t b = 0; b < N; ++b) {
    stretches[b].clear();
    stretches[b].reserve(ag.size() / kStretch + 1);
    out[b] = {};
  }
  if (ag.size() < 2) return;
  sample_pass<S, N>(ag, cs, stretches, sd, sv, sa);
  const size_t ends = (ag.size() - 1) / S + 1;
  for (size_t b = 0; b < N; ++b) {
    const OscillatorBatch& c = *cs[b];
    // Whether a member may pass, between the samples of a stretch, one of its peaks. Over a step
    // of length h a value x lies within h^2 / 8 max |x''| of the straight line between its ends;
    // with the stretch's largest values, |u''| = |s| <= G + A, |v''| = |g' + k v + c v'| <= R / h
    // + k V + c (G + A), |a''| = |k u'' + c v''| <= k (G + A) + c |v''|, for G and R the ground's
    // largest value and step, V and A the largest |v| and |a| at the samples. The bounds are
    // doubled: what lies between the samples adds to V and A.
    double arm[W], per[W];
    for (int j = 0; j < W; ++j) {
      arm[j] = c.interval[j] * c.interval[j] / 4;
      per[j] = 1 / c.interval[j];
    }
    for (size_t k = 0; k < stretches[b].size(); ++k) {
      const Stretch& st = stretches[b][k];
      long near = 0;
      for (int j = 0; j < W; ++j) {
        const double s = st.ground + st.top_a[j];
        const double curve_v = st.rise * per[j] + c.stiffness[j] * st.top_v[j] + c.viscous[j] * s;
        const double curve_a = c.stiffness[j] * s + c.viscous[j] * curve_v;
        near |= long(st.top_u[j] + arm[j] * s > sd[b][j]) |
                long(st.top_v[j] + arm[j] * curve_v > sv[b][j]) |
                long(st.top_a[j] + arm[j] * curve_a > sa[b][j]);
      }
      if (near == 0) continue;
      const size_t first = 1 + k * kStretch;
      refine_stretch<S>(ag, c, st, first, std::min(first + kStretch, ends), sd[b], sv[b], sa[b]);
    }
    for (int j = 0; j < W; ++j) {
      out[b].sd[size_t(j)] = sd[b][j];
      out[b].sv[size_t(j)] = sv[b][j];
      out[b].sa[size_t(j)] = sa[b][j];
    }
  }
}

// One batch, or two stepped side by side.
template <size_t S>
[[gnu::always_inline]] inline BatchPeaks peaks_one(std::span<const double> ag,
                                                   const OscillatorBatch& c) {
  const OscillatorBatch* cs[1] = {&c};
  BatchPeaks out[1];
  peaks_loop<S, 1>(ag, cs, out);
  return out[0];
}

template <size_t S>
[[gnu::always_inline]] inline BatchPeakPair peaks_two(std::span<const double> ag,
                                                      const OscillatorBatch& c,
                                                      const OscillatorBatch& d) {
  const OscillatorBatch* cs[2] = {&c, &d};
  BatchPeakPair out;
  peaks_loop<S, 2>(ag, cs, out.data());
  return out;
}

BatchPeaks peaks_baseline(std::span<const double> ag, const OscillatorBatch& c) {
  return c.paired ? peaks_one<2>(ag, c) : peaks_one<1>(ag, c);
}
BatchPeakPair pair_baseline(std::span<const double> ag, const OscillatorBatch& c,
                            const OscillatorBatch& d) {
  return c.paired ? peaks_two<2>(ag, c, d) : peaks_two<1>(ag, c, d);
}

bool always() { return true; }

#if defined(__x86_64__)
// On x86-64 the loop is also built for AVX2 (4 doubles a register) and AVX-512 (8, the whole
// batch); the baseline holds 2 doubles a register.
[[gnu::target("arch=x86-64-v3")]] BatchPeaks peaks_v3(std::span<const double> ag,
                                                      const OscillatorBatch& c) {
  return c.paired ? peaks_one<2>(ag, c) : peaks_one<1>(ag, c);
}
[[gnu::target("arch=x86-64-v3")]] BatchPeakPair pair_v3(std::span<const double> ag,
                                                        const OscillatorBatch& c,
                                                        const OscillatorBatch& d) {
  return c.paired ? peaks_two<2>(ag, c, d) : peaks_two<1>(ag, c, d);
}

[[gnu::target("arch=x86-64-v4")]] BatchPeaks peaks_v4(std::span<const double> ag,
                                                      const OscillatorBatch& c) {
  return c.paired ? peaks_one<2>(ag, c) : peaks_one<1>(ag, c);
}
[[gnu::target("arch=x86-64-v4")]] BatchPeakPair pair_v4(std::span<const double> ag,
                                                        const OscillatorBatch& c,
                                                        const OscillatorBatch& d) {
  return c.paired ? peaks_two<2>(ag, c, d) : peaks_two<1>(ag, c, d);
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
constexpr std::array<KernelBuild, 3> kBuilds = {
    {{"x86-64-v4", peaks_v4, pair_v4, runs_v4},
     {"x86-64-v3", peaks_v3, pair_v3, runs_v3},
     {"baseline", peaks_baseline, pair_baseline, always}}};
#else
constexpr std::array<KernelBuild, 1> kBuilds = {
    {{"baseline", peaks_baseline, pair_baseline, always}}};
#endif

const KernelBuild& best_build() {
  for (const KernelBuild& build : kBuilds) {
    if (build.runs_here()) return build;
  }
  return kBuilds.back();
}

}  // namespace

std::span<const KernelBuild> kernel_builds() { return kBuilds; }

void oscillator_displacements(std::span<const double> ag, const OscillatorBatch& c,
                              BatchState& state, std::span<double> out, std::span<double> speeds) {
  constexpr int W = kBatchWidth;
  const size_t stride = c.paired ? 2 : 1;
  double u[W], v[W];
  for (int j = 0; j < W; ++j) {
    u[j] = state.u[size_t(j)];
    v[j] = state.v[size_t(j)];
  }
  const size_t ends = ag.empty() ? 0 : (ag.size() - 1) / stride + 1;
  for (size_t i = 1; i < ends; ++i) {
    const double g0 = ag[stride * i - stride];
    const double gm = ag[stride * i - 1];
    const double g1 = ag[stride * i];
    double* row = out.data() + (i - 1) * W;
    for (int j = 0; j < W; ++j) {
      double un, vn;
      if (c.paired) {
        step_ends<2>(c, j, u[j], v[j], g0, gm, g1, un, vn);
      } else {
        step_ends<1>(c, j, u[j], v[j], g0, gm, g1, un, vn);
      }
      u[j] = un;
      v[j] = vn;
      row[j] = un;
    }
    if (!speeds.empty()) {
      double* speed = speeds.data() + (i - 1) * W;
      for (int j = 0; j < W; ++j) speed[j] = v[j];
    }
  }
  for (int j = 0; j < W; ++j) {
    state.u[size_t(j)] = u[j];
    state.v[size_t(j)] = v[j];
  }
}

BatchPeaks oscillator_peaks(std::span<const double> ag, const OscillatorBatch& batch) {
  static const KernelBuild::Function chosen = best_build().peaks;
  return chosen(ag, batch);
}

BatchPeakPair oscillator_peaks(std::span<const double> ag, const OscillatorBatch& first,
                               const OscillatorBatch& second) {
  static const KernelBuild::PairFunction chosen = best_build().pair_peaks;
  return chosen(ag, first, second);
}

}  // namespace tabulex
