#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "batch/catalogue.h"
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

// What an earlier batch's catalogue says of its records of several files: the files each such
// row lists (space-separated, as its sizes and modification times are), so that a batch with
// nothing new need not read them again to find their groups.
class EarlierGroups {
 public:
  EarlierGroups() = default;
  explicit EarlierGroups(const std::map<std::string, CatalogueRow>& earlier);
  // True when `input` is a file of such a row, of the size and modification time listed.
  bool holds(const BatchInput& input) const;
  // When the inputs at `candidates` are exactly the files of one such row, each unchanged: the
  // candidates in the row's order.
  std::optional<std::vector<size_t>> order_of(const std::vector<BatchInput>& inputs,
                                              const std::vector<size_t>& candidates) const;

 private:
  struct Part {
    std::string row;  // the row's input
    size_t place;     // the file's place in it
    size_t files;     // how many it lists
    std::string size;
    std::string mtime;
  };
  std::map<std::string, Part> parts_;
};

// The inputs with each set of record files side by side (in one folder) that form one record
// made one input: their names share a group_name, and what they hold agrees (the same format,
// station and sampling interval; of files of one name that disagree, the largest set that
// agrees). Such an input is converted from all its files at once, in the
// order acceleration, velocity, displacement and within each the channels' order; its folder is
// the group's stem in the folder of its files. A file that fits no group stays an input of its
// own. Keeps the inputs' sorted order, a group at its first file's place. A set that `earlier`
// lists unchanged is that group again, its files unread.
std::vector<BatchInput> group_components(std::vector<BatchInput> inputs,
                                         const EarlierGroups& earlier = {});

}  // namespace tabulex
