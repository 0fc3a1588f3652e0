#pragma once

#include <array>
#include <optional>
#include <string>

#include "model/record.h"

namespace tabulex::rotd {

// Two channels of a record that hold acceleration at one interval and make a horizontal pair, or
// why the record has none (`error`, one line without the record's name).
struct HorizontalPair {
  const model::Channel* first = nullptr;
  const model::Channel* second = nullptr;
  std::string error;
};

// Azimuths count as perpendicular this many degrees either side of 90 apart.
inline constexpr double kPerpendicularSlack = 5;

// The pair of `record`: the two channels whose station channel numbers `named` gives, in that
// order, or else the first two channels in file order that the format calls horizontal and gives
// perpendicular azimuths. Refused when a named channel is missing or holds no acceleration at a
// constant interval, when both azimuths are known and not 90 +/- 5 degrees apart, when the two
// intervals differ, or when a value is no number.
HorizontalPair find_pair(const model::Record& record,
                         const std::optional<std::array<int, 2>>& named = std::nullopt);

}  // namespace tabulex::rotd
