/*
 * Builds a record in memory from the events a reader sends while it goes through a file. Events
 * carry no channel or section index: a channel or section start appends an element, and what
 * follows goes to the last one, so the order of calls decides where data lands. Values need a
 * section started before them in the current channel. The derived sinks change only which sections
 * keep their values, not the channels, headers or counts.
 */
#include "driver/record_sink.h"

#include <algorithm>

#include "formats/decimal_number.h"

namespace tabulex {

// An announced count is trusted for the reservation only this far: a header that announces
// more than its file holds must not take memory the values never fill.
constexpr size_t kMostReserved = size_t{1} << 24;

void RecordSink::input(std::string_view path, std::string_view stem) {
  record_.input = path;
  record_.stem = stem;
}

// The reference holds only until the next channel is appended, which may move the vector's
// elements, so each event fetches it anew.
model::Channel& RecordSink::current() {
  if (record_.channels.empty()) record_.channels.emplace_back();
  return record_.channels.back();
}

void RecordSink::channel(const ChannelStart& start) {
  // The first channel that gives a volume of 0 or more settles the record's; later ones keep
  // theirs in the channel alone.
  if (record_.volume < 0) record_.volume = start.volume;
  model::Channel& channel = record_.channels.emplace_back();
  channel.staChn = start.staChn;
  channel.volume = start.volume;
  channel.film = start.film;
}

void RecordSink::headers(const HeaderBlock& headers) {
  model::Channel& channel = current();
  channel.textHeader.assign(headers.text.begin(), headers.text.end());
  channel.intHeaderLines.assign(headers.intLines.begin(), headers.intLines.end());
  channel.intHeader.assign(headers.ints.begin(), headers.ints.end());
  channel.realHeaderLines.assign(headers.realLines.begin(), headers.realLines.end());
  channel.realHeader.assign(headers.reals.begin(), headers.reals.end());
}

void RecordSink::section(const SectionStart& start) {
  model::Section& section = current().sections.emplace_back();
  section.kind = start.kind;
  section.dt = start.dt;
  section.count = start.count;
  // The cap limits the reservation, not the section: an announced 20000000 reserves 16777216,
  // count stays 20000000, and the vector grows if more values come.
  section.values.reserve(std::min(start.count, kMostReserved));
}

void RecordSink::values(const ValueBlock& block) {
  std::vector<double>& values = current().sections.back().values;
  if (block.decimals == 0) {
    values.insert(values.end(), block.digits.begin(), block.digits.end());
    return;
  }
  for (double digits : block.digits) values.push_back(decimal_number(digits, block.decimals));
}

bool AccelerationSink::wants_values(SectionKind kind) const {
  return kind == SectionKind::acceleration || kind == SectionKind::uncorrected;
}

void AccelerationSink::section(const SectionStart& start) {
  // The call is virtual, so the answer of HeadersSink, false for every kind, sends all its
  // sections down the path without values.
  keeping_ = wants_values(start.kind);
  if (keeping_) return RecordSink::section(start);
  model::Section& section = current().sections.emplace_back();
  section.kind = start.kind;
  section.dt = start.dt;
  section.count = start.count;
}

void AccelerationSink::values(const ValueBlock& block) {
  if (keeping_) RecordSink::values(block);
}

void RecordSink::film_pairs(std::span<const double> times, std::span<const double> values) {
  model::FilmPairs& pairs = current().pairs;
  pairs.times.insert(pairs.times.end(), times.begin(), times.end());
  pairs.values.insert(pairs.values.end(), values.begin(), values.end());
}

void RecordSink::spectrum(const SpectrumBlock& block) {
  model::Spectrum& spectrum = current().spectra.emplace_back();
  spectrum.kind = block.kind;
  spectrum.periods.assign(block.periods.begin(), block.periods.end());
  spectrum.dampings.assign(block.dampings.begin(), block.dampings.end());
  const size_t n = block.periods.size();
  for (size_t d = 0; d < block.dampings.size() && n > 0; ++d) {
    // Both bounds are clamped, so short input gives short rows: 3 periods, 3 dampings and 4 values
    // give rows of 3, 1 and 0.
    const auto row = block.values.subspan(std::min(d * n, block.values.size()));
    spectrum.values.emplace_back(row.begin(), row.begin() + std::min(n, row.size()));
  }
}

void RecordSink::bad_value(const BadValueReport& bad) {
  record_.badValues.push_back({bad.line, bad.staChn, bad.section, std::string(bad.text)});
}

void RecordSink::describe(const model::StatedUnits& units, const model::ChannelMetadata& metadata) {
  current().units = units;
  current().metadata = metadata;
  current().otherFormat = true;
}

// Replaces what the section holds without looking at keeping_, so a caller asks wants_values
// first.
void RecordSink::adopt_values(std::vector<double>&& values) {
  current().sections.back().values = std::move(values);
}

void RecordSink::error_shown(std::string_view line) { record_.errors.emplace_back(line); }

}  // namespace tabulex
