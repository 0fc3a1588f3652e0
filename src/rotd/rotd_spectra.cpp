#include "rotd/rotd_spectra.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "response/band_limited.h"
#include "response/oscillator_peaks.h"

namespace tabulex::rotd {
namespace {

constexpr size_t W = kBatchWidth;

struct Directions {
  std::array<double, kAngles> cos{}, sin{};
  Directions() {
    for (int a = 0; a < kAngles; ++a) {
      const double rad = a * std::numbers::pi / 180;
      cos[size_t(a)] = std::cos(rad);
      sin[size_t(a)] = std::sin(rad);
    }
  }
};

const Directions& directions() {
  static const Directions d;
  return d;
}

// A point of the response's path (component 1, component 2) that reaches far in some direction.
struct Point {
  double x = 0, y = 0;
};

// The points of a path that reach farthest along 0, 45, 90 and 135 degrees and from the origin.
struct Extremes {
  std::array<double, 5> reach{};
  std::array<Point, 5> at{};

  void add(double x, double y) {
    const std::array<double, 5> r = {std::fabs(x), std::fabs(y), std::fabs(x + y), std::fabs(x - y),
                                     x * x + y * y};
    for (size_t k = 0; k < r.size(); ++k) {
      if (r[k] > reach[k]) {
        reach[k] = r[k];
        at[k] = {x, y};
      }
    }
  }
};

// The peaks at the angles, taken in the order of what the extremes alone already reach at each
// (least first). The path's peak at an angle is at least that reach, so a sample can raise only
// the angles whose reach is within its distance from rest: a prefix of the order, often short.
class AnglePeaks {
 public:
  explicit AnglePeaks(const Extremes& extremes) {
    const Directions& d = directions();
    std::array<double, kAngles> reach{};
    for (size_t a = 0; a < size_t(kAngles); ++a) {
      for (const Point& p : extremes.at) {
        reach[a] = std::max(reach[a], std::fabs(p.x * d.cos[a] + p.y * d.sin[a]));
      }
    }
    for (size_t a = 0; a < size_t(kAngles); ++a) order_[a] = a;
    std::sort(order_.begin(), order_.end(),
              [&](size_t a, size_t b) { return reach[a] < reach[b]; });
    for (size_t k = 0; k < size_t(kAngles); ++k) {
      // A little inside, so the rounding of a projection never drops a peak.
      const double r = reach[order_[k]] * (1 - 1e-9);
      reachSquare_[k] = r * r;
      if (k == 0) leastReach_ = r;
      cos_[k] = d.cos[order_[k]];
      sin_[k] = d.sin[order_[k]];
    }
  }

  void add(double x, double y) {
    const double r2 = x * x + y * y;
    if (r2 < reachSquare_[0]) return;
    const size_t count = size_t(std::upper_bound(reachSquare_.begin(), reachSquare_.end(), r2) -
                                reachSquare_.begin());
    for (size_t k = 0; k < count; ++k) {
      peaks_[k] = std::max(peaks_[k], std::fabs(x * cos_[k] + y * sin_[k]));
    }
  }

  // The path between two samples, each component the cubic through its values there and its
  // slopes (per interval) m: it stays within the farther sample's distance from rest plus 4/27
  // of the slopes, so only the angles whose reach lies within that can be raised, each by the
  // peak of the cubic along it.
  void add_between(const Point& p0, const Point& m0, const Point& p1, const Point& m1) {
    constexpr double kReach = 4.0 / 27;
    const double slopes =
        kReach * (std::fabs(m0.x) + std::fabs(m0.y) + std::fabs(m1.x) + std::fabs(m1.y));
    const double room = leastReach_ - slopes;
    const double far2 = std::max(p0.x * p0.x + p0.y * p0.y, p1.x * p1.x + p1.y * p1.y);
    if (room > 0 && far2 < room * room) return;
    const double far = std::sqrt(far2) + slopes;
    const size_t count =
        size_t(std::upper_bound(reachSquare_.begin(), reachSquare_.end(), far * far) -
               reachSquare_.begin());
    for (size_t k = 0; k < count; ++k) {
      const double c = cos_[k], s = sin_[k];
      const double x0 = p0.x * c + p0.y * s, x1 = p1.x * c + p1.y * s;
      const double s0 = m0.x * c + m0.y * s, s1 = m1.x * c + m1.y * s;
      // A peak of its own where the slope changes sign, and only one above the ends' bound.
      if (s0 * s1 > 0) continue;
      if (std::max(std::fabs(x0), std::fabs(x1)) + kReach * (std::fabs(s0) + std::fabs(s1)) <=
          peaks_[k]) {
        continue;
      }
      peaks_[k] = std::max(peaks_[k], cubic_peak(x0, x1, s0, s1));
    }
  }

  std::array<double, kAngles> peaks() const {
    std::array<double, kAngles> out{};
    for (size_t k = 0; k < size_t(kAngles); ++k) out[order_[k]] = peaks_[k];
    return out;
  }

 private:
  std::array<size_t, kAngles> order_{};
  std::array<double, kAngles> reachSquare_{}, cos_{}, sin_{}, peaks_{};
  double leastReach_ = 0;
};

struct Member {
  size_t period = 0, damping = 0;
};

// Samples of the resampled record stepped at a time: the two components' displacements of a
// stretch stay in the processor's cache.
constexpr size_t kStretch = 1024;

// A batch's displacements and velocities over the whole record are kept from the first pass for
// the second when they take no more than this: reading them back costs less than stepping the
// oscillators again.
constexpr size_t kKeptBytes = size_t{32} << 20;

// Steps one batch on both components, for the extremes of every member's path, then goes over the
// paths again (kept, or stepped once more) for the peaks at the angles each sample, and each step
// between samples, may raise. The samples read are those the response spectra read (every other
// one for a paired batch), and between them the path is the cubic through each step's ends in
// each component, as there.
std::array<std::array<double, kAngles>, W> batch_angle_peaks(std::span<const double> g1,
                                                             std::span<const double> g2,
                                                             const OscillatorBatch& batch) {
  const size_t stride = batch.paired ? 2 : 1;
  const size_t intervals = g1.empty() ? 0 : g1.size() - 1;
  const size_t steps = intervals / stride;
  const bool kept = steps * W * 4 * sizeof(double) <= kKeptBytes;
  // Kept from batch to batch: a fresh page of memory costs more than the values in it.
  thread_local std::vector<double> u1, u2, v1, v2;
  for (std::vector<double>* values : {&u1, &u2, &v1, &v2}) {
    values->resize((kept ? steps : kStretch / stride) * W);
  }
  std::array<Extremes, W> extremes;
  std::vector<AnglePeaks> angles;
  for (int pass = 0; pass < 2; ++pass) {
    BatchState s1, s2;
    std::array<Point, W> at{}, slope{};
    for (size_t first = 0; first < intervals; first += kStretch) {
      const size_t last = std::min(first + kStretch, intervals);
      const size_t count = (last - first) / stride;
      const size_t offset = kept ? first / stride * W : 0;
      const std::span<double> o1(u1.data() + offset, count * W), o2(u2.data() + offset, count * W);
      const std::span<double> w1(v1.data() + offset, count * W), w2(v2.data() + offset, count * W);
      if (pass == 0 || !kept) {
        oscillator_displacements(g1.subspan(first, last - first + 1), batch, s1, o1, w1);
        oscillator_displacements(g2.subspan(first, last - first + 1), batch, s2, o2, w2);
      }
      for (size_t i = 0; i < count; ++i) {
        for (size_t j = 0; j < W; ++j) {
          const double x = o1[i * W + j], y = o2[i * W + j];
          if (pass == 0) {
            extremes[j].add(x, y);
            continue;
          }
          const double h = batch.interval[j];
          const Point p{x, y}, m{h * w1[i * W + j], h * w2[i * W + j]};
          angles[j].add(x, y);
          angles[j].add_between(at[j], slope[j], p, m);
          at[j] = p;
          slope[j] = m;
        }
      }
    }
    for (size_t j = 0; pass == 0 && j < W; ++j) angles.emplace_back(extremes[j]);
  }
  std::array<std::array<double, kAngles>, W> peaks{};
  for (size_t j = 0; j < angles.size(); ++j) peaks[j] = angles[j].peaks();
  return peaks;
}

// An oscillator this much shorter than the interval follows the ground, as in the spectra.
constexpr double kRigidShare = 0.01;

bool rigid(double period, double dt) { return !(period >= kRigidShare * dt); }

RotdRow row_of(double period, double damping, const std::array<double, kAngles>& peaks,
               double scale) {
  RotdRow row;
  row.period = period;
  row.damping = damping;
  const auto most = std::max_element(peaks.begin(), peaks.end());
  row.rotd100_angle = double(most - peaks.begin());
  const double mid = median(peaks);
  row.rotd50_psa = scale * mid;
  row.rotd100_psa = scale * *most;
  // The as-recorded components are the paths at 0 and 90 degrees.
  row.psa1 = scale * peaks[0];
  row.psa2 = scale * peaks[90];
  row.gm_psa = std::sqrt(row.psa1 * row.psa2);
  return row;
}

}  // namespace

std::array<double, kAngles> rotated_peaks(std::span<const double> x, std::span<const double> y) {
  const size_t n = std::min(x.size(), y.size());
  Extremes extremes;
  for (size_t i = 0; i < n; ++i) extremes.add(x[i], y[i]);
  AnglePeaks angles(extremes);
  for (size_t i = 0; i < n; ++i) angles.add(x[i], y[i]);
  return angles.peaks();
}

double median(std::array<double, kAngles> peaks) {
  constexpr size_t kMiddle = kAngles / 2;
  std::nth_element(peaks.begin(), peaks.begin() + kMiddle, peaks.end());
  const double upper = peaks[kMiddle];
  const double lower = *std::max_element(peaks.begin(), peaks.begin() + kMiddle);
  return (lower + upper) / 2;
}

std::vector<RotdRow> rotd_spectra(std::span<const double> acc1, std::span<const double> acc2,
                                  double dt, std::span<const double> periods,
                                  std::span<const double> dampings) {
  const size_t n = std::min(acc1.size(), acc2.size());
  acc1 = acc1.first(n);
  acc2 = acc2.first(n);
  std::vector<RotdRow> rows(periods.size() * dampings.size());
  auto at = [&](const Member& m) -> RotdRow& {
    return rows[m.damping * periods.size() + m.period];
  };

  // The oscillators by their stepping, as the spectra group them, on the same resampled record.
  std::vector<std::pair<Stepping, Member>> order;
  const std::array<double, kAngles> ground = rotated_peaks(acc1, acc2);
  double longest = 0;
  for (size_t p = 0; p < periods.size(); ++p) {
    longest = std::max(longest, periods[p]);
    for (size_t d = 0; d < dampings.size(); ++d) {
      if (rigid(periods[p], dt)) {
        at({p, d}) = row_of(periods[p], dampings[d], ground, 1);
      } else {
        order.push_back({stepping_of(periods[p], dt), Member{p, d}});
      }
    }
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  const BandLimitedRecord record1(acc1, dt, longest), record2(acc2, dt, longest);
  std::vector<double> g1, g2;
  int steppedFactor = 0;
  for (size_t first = 0; first < order.size();) {
    const Stepping stepping = order[first].first;
    size_t end = first;
    while (end < order.size() && order[end].first == stepping) ++end;
    if (steppedFactor != stepping.factor) {
      g1 = record1.stepped(stepping.factor);
      g2 = record2.stepped(stepping.factor);
      steppedFactor = stepping.factor;
    }
    for (size_t b = first; b < end; b += W) {
      // Unused members of the last batch repeat its last used one.
      OscillatorBatch batch;
      for (size_t j = 0; j < W; ++j) {
        const Member& m = order[std::min(b + j, end - 1)].second;
        const OscillatorStep step =
            oscillator_step(periods[m.period], dampings[m.damping], dt / stepping.factor);
        batch.set(int(j), step, stepping.paired);
      }
      const auto peaks = batch_angle_peaks(g1, g2, batch);
      for (size_t j = 0; j < W && b + j < end; ++j) {
        const Member& m = order[b + j].second;
        const double w = 2 * std::numbers::pi / periods[m.period];
        RotdRow& row = at(m);
        row = row_of(periods[m.period], dampings[m.damping], peaks[j], w * w);
        row.rotd50_sd = median(peaks[j]);
        row.rotd100_sd = *std::max_element(peaks[j].begin(), peaks[j].end());
      }
    }
    first = end;
  }
  return rows;
}

}  // namespace tabulex::rotd
