#include "driver/record_components.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "driver/foreign_conversion.h"
#include "driver/record_formats.h"
#include "driver/scan_bookkeeping.h"
#include "support/number_text.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

bool is_acceleration(SectionKind kind) {
  return kind == SectionKind::acceleration || kind == SectionKind::uncorrected;
}

size_t kind_rank(SectionKind kind) {
  return static_cast<size_t>(std::find(kSectionKinds.begin(), kSectionKinds.end(), kind) -
                             kSectionKinds.begin());
}

// A KiK-net channel names its sensor by its direction number, 1 to 6.
bool numbered_kiknet(const model::ChannelMetadata& m) {
  return m.network == "KiK-net" && m.component.size() == 1 && m.component[0] >= '1' &&
         m.component[0] <= '6';
}

// The channel of `merged` that a section of `kind` from the file of name `key` joins: the one
// from a file of the same name less its extension that has no section of the kind yet; none
// when the section is a channel of its own.
model::Channel* joined_channel(model::Record& merged, const std::vector<std::string>& keys,
                               const std::string& key, SectionKind kind) {
  for (size_t c = 0; c < merged.channels.size(); ++c) {
    if (keys[c] == key && merged.channels[c].section(kind) == nullptr) return &merged.channels[c];
  }
  return nullptr;
}

// The refusal when a section of `part`, read from `file`, has another interval than `dt`, that
// of the first file `first`; empty when every section has it.
std::string interval_refusal(const model::Record& part, double dt, const std::string& first,
                             const std::string& file) {
  for (const model::Channel& channel : part.channels) {
    for (const model::Section& section : channel.sections) {
      if (std::fabs(section.dt - dt) > kDtTol) {
        return "*Components of unequal sampling intervals: " + first + " (" + shortest_text(dt) +
               " s) and " + file + " (" + shortest_text(section.dt) + " s); Stop";
      }
    }
  }
  return {};
}

// Moves the one section of `channel`, of `kind`, into `into`, the channel of its file's other
// quantities, with the text header; the sections stay in the order of their kinds.
void join_section(model::Channel& into, model::Channel& channel, SectionKind kind) {
  into.textHeader.insert(into.textHeader.end(), channel.textHeader.begin(),
                         channel.textHeader.end());
  // The acceleration's file states the units that matter (g, where the velocity and the
  // displacement are in cm), and names the component.
  if (is_acceleration(kind)) {
    into.units = channel.units;
    into.metadata = channel.metadata;
  }
  into.sections.push_back(std::move(channel.sections[0]));
  std::stable_sort(into.sections.begin(), into.sections.end(),
                   [](const model::Section& a, const model::Section& b) {
                     return kind_rank(a.kind) < kind_rank(b.kind);
                   });
}

// Puts the channels of `merged` in component_order, numbered from 1, and gives each bad value
// the number of its channel, `badChannel[b]` before the order.
void number_in_component_order(model::Record& merged, const std::vector<size_t>& badChannel) {
  std::vector<const model::ChannelMetadata*> metadata;
  for (const model::Channel& channel : merged.channels) metadata.push_back(&channel.metadata);
  const std::vector<size_t> order = component_order(metadata);
  std::vector<model::Channel> ordered;
  std::vector<int> number(order.size());
  for (size_t n = 0; n < order.size(); ++n) {
    number[order[n]] = static_cast<int>(n + 1);
    ordered.push_back(std::move(merged.channels[order[n]]));
    ordered.back().staChn = static_cast<int>(n + 1);
  }
  merged.channels = std::move(ordered);
  for (size_t b = 0; b < merged.badValues.size(); ++b) {
    merged.badValues[b].staChn = number[badChannel[b]];
  }
}

// The header and the first data lines of every one-component format: all the head needs.
constexpr size_t kHeadLines = 24;

std::string_view first_lines(std::string_view text, size_t count) {
  size_t end = 0;
  for (size_t n = 0; n < count && end < text.size(); ++n) {
    const size_t next = text.find('\n', end);
    if (next == std::string_view::npos) return text;
    end = next + 1;
  }
  return text.substr(0, end);
}

}  // namespace

std::optional<ComponentHead> component_head(std::string_view start) {
  const RecordReader* reader = reader_for(start);
  if (reader == nullptr || reader->components == nullptr) return std::nullopt;
  // The values past the head are not read: a count that falls short of the header's is no
  // matter here.
  model::ReadResult read = reader->components(first_lines(start, kHeadLines), "");
  if (read.record.channels.empty() || read.record.channels[0].sections.empty()) {
    return std::nullopt;
  }
  const model::Channel& channel = read.record.channels[0];
  ComponentHead head;
  head.format = read.record.format;
  head.dt = channel.sections[0].dt;
  head.kind = channel.sections[0].kind;
  head.metadata = channel.metadata;
  head.station = channel.metadata.station;
  if (head.station.empty() && channel.textHeader.size() > 1) {
    std::string_view line = channel.textHeader[1];
    if (!channel.metadata.component.empty()) line = line.substr(0, line.rfind(','));
    head.station = std::string(trimmed(line));
  }
  return head;
}

std::vector<size_t> component_order(const std::vector<const model::ChannelMetadata*>& channels) {
  std::vector<size_t> order(channels.size());
  std::iota(order.begin(), order.end(), size_t{0});
  const auto all = [&](auto test) { return std::all_of(channels.begin(), channels.end(), test); };
  if (all([](const model::ChannelMetadata* m) { return numbered_kiknet(*m); })) {
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return channels[a]->component < channels[b]->component;
    });
    return order;
  }
  if (!all([](const model::ChannelMetadata* m) { return m->horizontal.has_value(); })) {
    return order;
  }
  const bool azimuths = all(
      [](const model::ChannelMetadata* m) { return !*m->horizontal || m->azimuth.has_value(); });
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const model::ChannelMetadata& x = *channels[a];
    const model::ChannelMetadata& y = *channels[b];
    if (*x.horizontal != *y.horizontal) return *x.horizontal;
    return azimuths && *x.horizontal && *x.azimuth < *y.azimuth;
  });
  return order;
}

MergedComponents merge_components(std::vector<model::Record>& parts,
                                  const std::vector<std::string>& files, model::Record& merged) {
  MergedComponents result;
  merged = model::Record();
  if (parts.empty()) return result;
  merged.input = parts.front().input;
  merged.format = parts.front().format;
  merged.volume = parts.front().volume;
  // The first file's interval is every other's: a column file has one time column.
  const double dt = parts.front().channels.empty() || parts.front().channels[0].sections.empty()
                        ? 0
                        : parts.front().channels[0].sections[0].dt;
  std::vector<std::string> keys;   // per merged channel: its first file's name less extension
  std::vector<size_t> badChannel;  // per bad value: the merged channel it is in
  for (size_t f = 0; f < parts.size(); ++f) {
    model::Record& part = parts[f];
    result.refusal = interval_refusal(part, dt, files.front(), files[f]);
    if (!result.refusal.empty()) return result;
    const std::string key = foreign_stem(files[f]);
    std::vector<size_t> placed;  // per channel of the part: where it went
    for (model::Channel& channel : part.channels) {
      const SectionKind kind =
          channel.sections.empty() ? SectionKind::acceleration : channel.sections[0].kind;
      model::Channel* into =
          channel.sections.size() == 1 ? joined_channel(merged, keys, key, kind) : nullptr;
      if (into == nullptr) {
        placed.push_back(merged.channels.size());
        keys.push_back(key);
        merged.channels.push_back(std::move(channel));
      } else {
        placed.push_back(static_cast<size_t>(into - merged.channels.data()));
        join_section(*into, channel, kind);
      }
    }
    for (model::BadValue& bad : part.badValues) {
      const size_t c = bad.staChn >= 1 && static_cast<size_t>(bad.staChn) <= placed.size()
                           ? placed[static_cast<size_t>(bad.staChn) - 1]
                           : placed.front();
      result.badValueFiles.push_back(files[f]);
      badChannel.push_back(c);
      merged.badValues.push_back(std::move(bad));
    }
  }
  number_in_component_order(merged, badChannel);
  return result;
}

}  // namespace tabulex
