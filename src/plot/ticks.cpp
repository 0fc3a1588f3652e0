#include "plot/ticks.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "support/number_text.h"

namespace tabulex::plot {
namespace {

// A tick this close to a multiple of the step (in steps) counts as on it: the range's ends come
// from data and carry rounding noise.
constexpr double kStepSlack = 1e-9;
// Values closer than this, relative to their size, are drawn as one value.
constexpr double kOneValue = 1e-9;
// Decades a log axis spans at the least.
constexpr int kMinDecades = 1;

double round_step(double raw) {
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double normalised = raw / magnitude;
  if (normalised <= 1.0 + kStepSlack) return magnitude;
  if (normalised <= 2.0 + kStepSlack) return 2 * magnitude;
  if (normalised <= 5.0 + kStepSlack) return 5 * magnitude;
  return 10 * magnitude;
}

// Decimals that show every multiple of `step` exactly: 0.25 is no step of ours, 0.2 needs 1.
int decimals_for(double step) {
  const int d = static_cast<int>(-std::floor(std::log10(step) + kStepSlack));
  return std::max(0, d);
}

// The power of ten written plainly while it is short ("0.001", "10000"), else as "1e-5".
std::string decade_label(int exponent) {
  constexpr int kPlainBelow = -3;
  constexpr int kPlainAbove = 4;
  if (exponent >= kPlainBelow && exponent <= kPlainAbove) {
    return fixed_text(std::pow(10.0, exponent), std::max(0, -exponent));
  }
  return "1e" + std::to_string(exponent);
}

// The label of m times 10^e, m from 1 to 9, written plainly as the powers are.
std::string multiple_label(int m, int exponent) {
  if (m == 1) return decade_label(exponent);
  constexpr int kPlainBelow = -3;
  constexpr int kPlainAbove = 4;
  if (exponent >= kPlainBelow && exponent <= kPlainAbove) {
    return fixed_text(m * std::pow(10.0, exponent), std::max(0, -exponent));
  }
  return std::to_string(m) + "e" + std::to_string(exponent);
}

// A tick of a log axis: m times 10^e, m from 1 to 9.
struct LogTick {
  int m = 1, e = 0;
  double value() const { return m * std::pow(10.0, e); }
  double decades() const { return std::log10(value()); }
};

// The tick at or below `v`, or at or above it.
LogTick tick_below(double v) {
  const int e = static_cast<int>(std::floor(std::log10(v) + kStepSlack));
  const int m = std::clamp(static_cast<int>(std::floor(v / std::pow(10.0, e) + kStepSlack)), 1, 9);
  return {m, e};
}
LogTick tick_above(double v) {
  const int e = static_cast<int>(std::floor(std::log10(v) - kStepSlack));
  const int m = static_cast<int>(std::ceil(v / std::pow(10.0, e) - kStepSlack));
  return m >= 10 ? LogTick{1, e + 1} : LogTick{std::max(m, 1), e};
}

}  // namespace

AxisTicks linear_ticks(double lo, double hi, int target) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) lo = 0, hi = 1;
  if (lo > hi) std::swap(lo, hi);
  // A range far below the resolution of its values is one value: a range around it.
  if (!(hi - lo > kOneValue * std::max(std::abs(lo), std::abs(hi)))) {
    const double middle = lo + (hi - lo) / 2;
    const double half = middle == 0 ? 1.0 : std::abs(middle) * 0.1;
    lo = middle - half;
    hi = middle + half;
  }
  const double step = round_step((hi - lo) / std::max(2, target));
  const long long first = static_cast<long long>(std::floor(lo / step + kStepSlack));
  const long long last = static_cast<long long>(std::ceil(hi / step - kStepSlack));
  const int decimals = decimals_for(step);
  AxisTicks ticks;
  ticks.lo = static_cast<double>(first) * step;
  ticks.hi = static_cast<double>(last) * step;
  for (long long k = first; k <= last; ++k) {
    const double value = static_cast<double>(k) * step;
    ticks.major.push_back(value);
    ticks.labels.push_back(fixed_text(value, decimals));
  }
  return ticks;
}

AxisTicks log_ticks(double lo, double hi, int mostLabels) {
  if (lo > hi) std::swap(lo, hi);
  if (!(hi > 0) || !std::isfinite(hi)) lo = 1, hi = 10;
  if (!(lo > 0)) lo = hi / 10;
  const int first = static_cast<int>(std::floor(std::log10(lo) + kStepSlack));
  int last = static_cast<int>(std::ceil(std::log10(hi) - kStepSlack));
  last = std::max(last, first + kMinDecades);
  const int decades = last - first;
  const int every = (decades + std::max(1, mostLabels) - 1) / std::max(1, mostLabels);
  AxisTicks ticks;
  ticks.lo = std::pow(10.0, first);
  ticks.hi = std::pow(10.0, last);
  for (int e = first; e <= last; ++e) {
    const double power = std::pow(10.0, e);
    if ((e - first) % every == 0) {
      ticks.major.push_back(power);
      ticks.labels.push_back(decade_label(e));
    } else {
      ticks.minor.push_back(power);
    }
    if (every == 1 && e < last) {
      for (int m = 2; m <= 9; ++m) ticks.minor.push_back(m * power);
    }
  }
  return ticks;
}

AxisTicks log_ticks_around(double lo, double hi, int mostLabels) {
  if (lo > hi) std::swap(lo, hi);
  if (!(hi > 0) || !std::isfinite(hi) || !(lo > 0)) return log_ticks(lo, hi, mostLabels);
  LogTick first = tick_below(lo);
  LogTick last = tick_above(hi);
  if (last.decades() - first.decades() > mostLabels) return log_ticks(lo, hi, mostLabels);
  // One value: the ticks on either side of it.
  if (first.m == last.m && first.e == last.e) {
    first = first.m == 1 ? LogTick{9, first.e - 1} : LogTick{first.m - 1, first.e};
    last = last.m == 9 ? LogTick{1, last.e + 1} : LogTick{last.m + 1, last.e};
  }
  AxisTicks ticks;
  ticks.lo = first.value();
  ticks.hi = last.value();
  for (LogTick t = first;; t = t.m == 9 ? LogTick{1, t.e + 1} : LogTick{t.m + 1, t.e}) {
    if (t.m == 1) {
      ticks.major.push_back(t.value());
      ticks.labels.push_back(multiple_label(1, t.e));
    } else {
      ticks.minor.push_back(t.value());
    }
    if (t.m == last.m && t.e == last.e) break;
  }
  // An end that is no power of ten is labelled where it stands clear of the powers' labels.
  constexpr double kClear = 0.3;  // decades
  const std::vector<double> powers = ticks.major;
  for (const LogTick& end : {first, last}) {
    if (end.m == 1) continue;
    bool clear = true;
    for (double power : powers) {
      clear = clear && std::abs(std::log10(power) - end.decades()) >= kClear;
    }
    if (!clear) continue;
    ticks.minor.erase(std::find(ticks.minor.begin(), ticks.minor.end(), end.value()));
    const auto at = std::lower_bound(ticks.major.begin(), ticks.major.end(), end.value());
    ticks.labels.insert(ticks.labels.begin() + (at - ticks.major.begin()),
                        multiple_label(end.m, end.e));
    ticks.major.insert(at, end.value());
  }
  return ticks;
}

}  // namespace tabulex::plot
