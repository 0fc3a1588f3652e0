#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/input_walk.h"

namespace tabulex {

// The name a file of a one-component format shares with the other components of its record,
// and what its own component adds to it:
// - K-NET and KiK-net: the name less its channel extension (".NS", ".EW", ".UD", ".NS1" to
//   ".UD2", any letter case): "XYZ0010301021305" of "XYZ0010301021305.NS";
// - PEER: the name less its quantity extension (".AT2", ".VT2", ".DT2") and less the component
//   it ends with (an azimuth of up to three digits or a vertical word such as "UP" or "DWN",
//   with a "-" or "_" before it): "RSN6_IMPVALL.I_I-ELC" of "RSN6_IMPVALL.I_I-ELC180.AT2" and of
//   "RSN6_IMPVALL.I_I-ELC-UP.VT2".
// A ".gz" after the extension is dropped first. None for any other name.
struct GroupName {
  std::string family;  // "knet" or "peer"
  std::string stem;
};
std::optional<GroupName> group_name(const std::string& fileName);

// The inputs with each set of record files side by side (in one folder) that form one record
// made one input: their names share a group_name, and what they hold agrees (the same format,
// station and sampling interval; of files of one name that disagree, the largest set that
// agrees). Such an input is converted from all its files at once, in the
// order acceleration, velocity, displacement and within each the channels' order; its folder is
// the group's stem in the folder of its files. A file that fits no group stays an input of its
// own. Keeps the inputs' sorted order, a group at its first file's place.
std::vector<BatchInput> group_components(std::vector<BatchInput> inputs);

}  // namespace tabulex
