#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/record.h"

namespace tabulex {

// Records whose components come one to a file: a station's files read one by one and joined
// into one record, so every capability sees its channels side by side.

// The order of a record's channels from what their files say of them: the six KiK-net channels
// by direction number (the borehole's three first, as the network numbers them); else, when
// every channel says whether it is horizontal, the horizontal ones first (by azimuth when each
// has one) and the vertical last; else as given. Indexes into `channels`.
std::vector<size_t> component_order(const std::vector<const model::ChannelMetadata*>& channels);

// Joins `parts`, the records read from `files` (in the order given), into `merged`: each file's
// channel a channel of its own, except that a file of one quantity joins the channel of a file of
// the same name less its extension that has no section of that quantity yet (a velocity file
// beside its acceleration file). The channels are put in component_order and numbered from 1;
// the bad values keep their files' order.
struct MergedComponents {
  std::string refusal;  // one line when two files have different sampling intervals
  std::vector<std::string> badValueFiles;  // the file of each of merged.badValues
};
MergedComponents merge_components(std::vector<model::Record>& parts,
                                  const std::vector<std::string>& files, model::Record& merged);

// What the first bytes of a file of a one-component format say of it.
struct ComponentHead {
  std::string format;  // the record's: "peer", "knet" or "kiknet"
  // The station: its code where the format has one; else the free-text line of event, station
  // and component less the component it ends with.
  std::string station;
  double dt = 0;
  SectionKind kind = SectionKind::acceleration;
  model::ChannelMetadata metadata;
};

// The head of the file whose first bytes (decompressed) are `start`; none when they are of no
// one-component format or break its header.
std::optional<ComponentHead> component_head(std::string_view start);

}  // namespace tabulex
