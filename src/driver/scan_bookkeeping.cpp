#include "driver/scan_bookkeeping.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "support/stop.h"

namespace tabulex {

void StagedKind::add(int Chn, const StagedSection& section, const TimeColumn& interval, int width) {
  npts = staChn.empty() ? section.npts : std::max(npts, section.npts);
  staChn.push_back(Chn);
  sections.push_back(section);
  time = interval;
  nwidthValu = std::max(nwidthValu, width);
}

void DtReference::check(float interval) {
  if (!set) {
    set = true;
    dt = interval;
    return;
  }
  // The intervals are single precision: a difference of exactly dtTol in the file (0.010 and
  // 0.011) comes out a rounding step above it, and still passes.
  const float rounding =
      (std::fabs(interval) + std::fabs(dt)) * std::numeric_limits<float>::epsilon();
  if (std::fabs(interval - dt) > kDtTol + rounding) throw Stop::failure(std::string(stopMessage));
}

StagedKind& ScanResult::kind(std::string_view avd) {
  for (auto& k : kinds) {
    if (k.avd == avd) return k;
  }
  kinds.push_back(StagedKind{std::string(avd), {}, {}, 0, {}, 0});
  return kinds.back();
}

const StagedKind* ScanResult::find(std::string_view avd) const {
  for (const auto& k : kinds) {
    if (k.avd == avd) return &k;
  }
  return nullptr;
}

}  // namespace tabulex
