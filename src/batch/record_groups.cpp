#include "batch/record_groups.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <string_view>
#include <utility>

#include "driver/record_components.h"
#include "driver/record_formats.h"
#include "driver/scan_bookkeeping.h"
#include "support/file_start.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kChannelExtensions[] = {".ns",  ".ew",  ".ud",  ".ns1", ".ew1",
                                                   ".ud1", ".ns2", ".ew2", ".ud2"};
constexpr std::string_view kQuantityExtensions[] = {".at2", ".vt2", ".dt2"};
// The vertical words a name's component may end with, longest first.
constexpr std::string_view kVerticalWords[] = {"down", "vert", "dwn", "ver", "up", "dn", "v"};
constexpr size_t kAzimuthDigits = 3;

// `name` less `ending` (compared in lower case, `lowered` being `name` lowered); false when it
// does not end so.
bool cut(std::string& name, std::string& lowered, std::string_view ending) {
  if (!lowered.ends_with(ending) || lowered.size() == ending.size()) return false;
  name.resize(name.size() - ending.size());
  lowered.resize(name.size());
  return true;
}

template <size_t N>
bool cut_any(std::string& name, std::string& lowered, const std::string_view (&endings)[N]) {
  for (std::string_view ending : endings) {
    if (cut(name, lowered, ending)) return true;
  }
  return false;
}

// The component a PEER name ends with, cut: its azimuth digits or its vertical word, and the
// "-" or "_" before them.
bool cut_component(std::string& name, std::string& lowered) {
  size_t digits = 0;
  while (digits < lowered.size() &&
         std::isdigit(static_cast<unsigned char>(lowered[lowered.size() - 1 - digits]))) {
    ++digits;
  }
  bool found = false;
  if (digits > 0) {
    if (digits > kAzimuthDigits || digits == lowered.size()) return false;
    name.resize(name.size() - digits);
    lowered.resize(name.size());
    found = true;
  } else {
    found = cut_any(name, lowered, kVerticalWords);
  }
  if (!found) return false;
  if (lowered.ends_with('-') || lowered.ends_with('_')) {
    name.pop_back();
    lowered.pop_back();
  }
  return !name.empty();
}

struct Member {
  size_t index;  // into the inputs
  ComponentHead head;
};

// A file agrees with a group's first when both say the same format, station and interval.
bool agrees(const ComponentHead& a, const ComponentHead& b) {
  return a.format == b.format && a.station == b.station && std::fabs(a.dt - b.dt) <= kDtTol;
}

// The members' inputs in the order they are converted: by quantity, and within it in channel
// order.
std::vector<size_t> conversion_order(const std::vector<Member>& members) {
  std::vector<size_t> ordered;
  for (SectionKind kind : kSectionKinds) {
    std::vector<size_t> ofKind;
    std::vector<const model::ChannelMetadata*> metadata;
    for (const Member& m : members) {
      if (m.head.kind != kind) continue;
      ofKind.push_back(m.index);
      metadata.push_back(&m.head.metadata);
    }
    for (size_t i : component_order(metadata)) ordered.push_back(ofKind[i]);
  }
  return ordered;
}

// The record the candidates make when their heads are read: of the sets of them that agree, the
// largest (the first of the largest), so that no two groups share a folder, in conversion order;
// none when no two agree. The other candidates stay files of their own.
std::optional<std::vector<size_t>> read_order(const std::vector<BatchInput>& inputs,
                                              const std::vector<size_t>& candidates) {
  std::vector<std::vector<Member>> sets;
  for (size_t i : candidates) {
    const std::optional<std::string> start = file_start(inputs[i].path, kRecognisedBytes);
    std::optional<ComponentHead> head = start ? component_head(*start) : std::nullopt;
    if (!head) continue;
    const auto set = std::find_if(sets.begin(), sets.end(), [&](const std::vector<Member>& s) {
      return agrees(s.front().head, *head);
    });
    if (set == sets.end()) {
      sets.push_back({{i, std::move(*head)}});
    } else {
      set->push_back({i, std::move(*head)});
    }
  }
  const auto largest = std::max_element(
      sets.begin(), sets.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
  if (largest == sets.end() || largest->size() < 2) return std::nullopt;
  return conversion_order(*largest);
}

BatchInput group_input(const std::vector<BatchInput>& inputs, const std::vector<size_t>& order,
                       const std::string& stem) {
  BatchInput group;
  for (size_t i : order) {
    const BatchInput& part = inputs[i];
    group.path += (group.path.empty() ? "" : " ") + part.path;
    group.mtime += (group.mtime.empty() ? "" : " ") + part.mtime;
    group.size += part.size;
    group.parts.push_back(part);
  }
  group.folder = (fs::path(group.parts.front().folder).parent_path() / stem).generic_string();
  return group;
}

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find(' ', start), text.size());
    words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

}  // namespace

EarlierGroups::EarlierGroups(const std::map<std::string, CatalogueRow>& earlier) {
  for (const auto& [input, row] : earlier) {
    if (input.find(' ') == std::string::npos) continue;
    // A path with a blank of its own makes the lists disagree: that row is not used.
    const std::vector<std::string> files = words_of(input);
    const std::vector<std::string> sizes = words_of(row.size);
    const std::vector<std::string> mtimes = words_of(row.mtime);
    if (sizes.size() != files.size() || mtimes.size() != files.size()) continue;
    for (size_t f = 0; f < files.size(); ++f) {
      parts_[files[f]] = Part{input, f, files.size(), sizes[f], mtimes[f]};
    }
  }
}

bool EarlierGroups::holds(const BatchInput& input) const {
  const auto found = parts_.find(input.path);
  return found != parts_.end() && found->second.size == std::to_string(input.size) &&
         found->second.mtime == input.mtime;
}

std::optional<std::vector<size_t>> EarlierGroups::order_of(
    const std::vector<BatchInput>& inputs, const std::vector<size_t>& candidates) const {
  std::vector<size_t> order(candidates.size(), inputs.size());
  const Part* first = nullptr;
  for (size_t i : candidates) {
    if (!holds(inputs[i])) return std::nullopt;
    const Part& part = parts_.at(inputs[i].path);
    if (first == nullptr) first = &part;
    if (part.row != first->row || part.files != candidates.size() ||
        order[part.place] != inputs.size()) {
      return std::nullopt;
    }
    order[part.place] = i;
  }
  return order;
}

std::optional<GroupName> group_name(const std::string& fileName) {
  std::string name = fileName;
  std::string lowered = lower(name);
  cut(name, lowered, ".gz");
  if (cut_any(name, lowered, kChannelExtensions)) return GroupName{"knet", name};
  if (cut_any(name, lowered, kQuantityExtensions) && cut_component(name, lowered)) {
    return GroupName{"peer", name};
  }
  return std::nullopt;
}

std::vector<BatchInput> group_components(std::vector<BatchInput> inputs,
                                         const EarlierGroups& earlier) {
  // Candidates by their folder and shared name, in input order.
  std::map<std::pair<std::string, std::string>, std::vector<size_t>> byName;
  std::vector<std::pair<std::string, std::string>> keys;
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (!inputs[i].record) continue;
    const fs::path path(inputs[i].path);
    const std::optional<GroupName> name = group_name(path.filename().string());
    if (!name) continue;
    const auto key = std::pair(path.parent_path().string() + "/" + name->family, name->stem);
    auto [place, added] = byName.try_emplace(key);
    if (added) keys.push_back(key);
    place->second.push_back(i);
  }
  // Each candidate set split by what its files hold: a group is two files or more that agree.
  std::vector<std::optional<BatchInput>> groupAt(inputs.size());
  std::vector<bool> grouped(inputs.size(), false);
  for (const auto& key : keys) {
    const std::vector<size_t>& candidates = byName[key];
    if (candidates.size() < 2) continue;
    // An earlier batch's group, its files unchanged, is that group again, unread.
    std::optional<std::vector<size_t>> order = earlier.order_of(inputs, candidates);
    if (!order) order = read_order(inputs, candidates);
    if (!order) continue;
    for (size_t i : *order) grouped[i] = true;
    groupAt[order->front()] = group_input(inputs, *order, key.second);
  }
  std::vector<BatchInput> result;
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (groupAt[i]) {
      result.push_back(std::move(*groupAt[i]));
    } else if (!grouped[i]) {
      result.push_back(std::move(inputs[i]));
    }
  }
  return result;
}

}  // namespace tabulex
