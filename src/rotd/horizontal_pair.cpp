/*
 * Chooses two channels of a record for a horizontal pair, either by the numbers given or by
 * searching the channels marked horizontal. Both ways end in refusal(), which compares azimuths,
 * intervals and values and returns the reason as text, empty for a good pair. The result points
 * into the record's own channels, so the record must outlive it.
 */
#include "rotd/horizontal_pair.h"

#include <cmath>
#include <vector>

#include "response/acceleration.h"
#include "support/number_text.h"

namespace tabulex::rotd {
namespace {

bool perpendicular(double a, double b) {
  // The remainder by 180 makes opposite directions equal: 350 and 80 differ by 270, which leaves
  // 90, and 10 and 275 differ by 265, which leaves 85 and still passes.
  const double apart = std::fmod(std::fabs(a - b), 180.0);
  return std::fabs(apart - 90) <= kPerpendicularSlack;
}

std::string channel_text(const model::Channel& c) { return "channel " + std::to_string(c.staChn); }

// Why the two channels are no pair; empty when they are one.
std::string refusal(const model::Channel& a, const model::Channel& b) {
  const auto& ma = a.metadata;
  const auto& mb = b.metadata;
  // An unknown azimuth skips this test, so channels named by number can pair without one.
  if (ma.azimuth && mb.azimuth && !perpendicular(*ma.azimuth, *mb.azimuth)) {
    return "channels " + std::to_string(a.staChn) + " (" + shortest_text(*ma.azimuth) + ") and " +
           std::to_string(b.staChn) + " (" + shortest_text(*mb.azimuth) +
           ") are not 90 +/- 5 degrees apart";
  }
  // Both channels must hold an acceleration section, since the pointers are dereferenced
  // unchecked; both callers test this first.
  const model::Section& sa = *acceleration_section(a);
  const model::Section& sb = *acceleration_section(b);
  if (sa.dt != sb.dt || !(sa.dt > 0)) {
    return "channels " + std::to_string(a.staChn) + " and " + std::to_string(b.staChn) +
           " have no common positive interval";
  }
  for (const model::Section* s : {&sa, &sb}) {
    for (size_t i = 0; i < s->values.size(); ++i) {
      if (!std::isfinite(s->values[i])) {
        return channel_text(s == &sa ? a : b) + " has value " + std::to_string(i + 1) +
               " that is no number";
      }
    }
  }
  return {};
}

HorizontalPair named_pair(const model::Record& record, const std::array<int, 2>& named) {
  HorizontalPair pair;
  if (named[0] == named[1]) {
    pair.error = "channel " + std::to_string(named[0]) + " is named twice";
    return pair;
  }
  std::array<const model::Channel*, 2> found{};
  for (size_t k = 0; k < 2; ++k) {
    for (const model::Channel& c : record.channels) {
      // The loop runs on after a match, so the last channel with a repeated number is taken.
      if (c.staChn == named[k]) found[k] = &c;
    }
    if (!found[k]) {
      pair.error = "the record has no channel " + std::to_string(named[k]);
      return pair;
    }
    if (!acceleration_section(*found[k])) {
      pair.error = channel_text(*found[k]) + " holds no acceleration at a constant interval";
      return pair;
    }
  }
  pair.error = refusal(*found[0], *found[1]);
  if (pair.error.empty()) {
    pair.first = found[0];
    pair.second = found[1];
  }
  return pair;
}

}  // namespace

HorizontalPair find_pair(const model::Record& record,
                         const std::optional<std::array<int, 2>>& named) {
  if (named) return named_pair(record, *named);
  std::vector<const model::Channel*> horizontal;
  for (const model::Channel& c : record.channels) {
    // A channel whose direction is unknown counts as not horizontal, and one without an azimuth is
    // left out of the search.
    if (acceleration_section(c) && c.metadata.horizontal.value_or(false) && c.metadata.azimuth) {
      horizontal.push_back(&c);
    }
  }
  HorizontalPair pair;
  if (horizontal.size() < 2) {
    pair.error = "no known horizontal pair; name two channels with rotd=A,B";
    return pair;
  }
  for (size_t i = 0; i < horizontal.size(); ++i) {
    for (size_t j = i + 1; j < horizontal.size(); ++j) {
      const std::string why = refusal(*horizontal[i], *horizontal[j]);
      if (why.empty()) return {horizontal[i], horizontal[j], ""};
      // Later pairs are still tried after a refusal; if all fail, the reason of the first one is
      // reported.
      if (pair.error.empty()) pair.error = why;
    }
  }
  return pair;
}

}  // namespace tabulex::rotd
