#pragma once

#include <optional>
#include <string_view>

namespace tabulex {

// What a component's name tells about its direction; nothing where it tells nothing.
struct Orientation {
  std::optional<double> azimuth;  // degrees clockwise from north, 0 to below 360
  std::optional<bool> horizontal;
  bool known() const { return azimuth || horizontal; }
};

// The direction of a component named by the last letter of a channel code ("HNE", "HN1"): N
// north, E east, Z vertical; 1 and 2 horizontal at an azimuth the code does not tell; any other
// letter (3 included) tells nothing.
Orientation orientation_of_channel_letter(char letter);

// The direction of a component named as records name them, letter case ignored: an azimuth in
// whole degrees ("090", "360" is north), a vertical word ("UP", "DWN", "DOWN", "V", "VERT",
// "UD", "U-D", "Z"), a horizontal word ("N", "E", "NS", "EW", "N-S", "E-W", "NORTH", "EAST",
// "TRANSVERSE", "LONGITUDINAL", "RADIAL" and their short forms), or a three-letter channel code;
// nothing for any other name.
Orientation orientation_of_component(std::string_view name);

}  // namespace tabulex
