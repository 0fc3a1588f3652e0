/*
 * Turns one channel into a row of texts. Identity, units and metadata come first, then the values
 * along one of three paths: spectra add nothing more, film pairs give points, span and peak, and
 * sections give the peaks and integrals. The row starts with every column empty, so a column that
 * no step fills stays empty. Nothing is converted here, so the columns in cm hold only for values
 * already brought to cm.
 */
#include "measures/measures_row.h"

#include <algorithm>
#include <cmath>

#include "measures/ground_motion.h"
#include "measures/record_text.h"
#include "model/stated_units.h"
#include "response/acceleration.h"
#include "response/response_spectra.h"
#include "support/data_kinds.h"
#include "support/number_text.h"

namespace tabulex {
namespace {

// These enumerators index a row, so their order must match kMeasureColumns and kMeasureUnits:
// kEpicentralDistance is 27, the last of the 28 columns. A new column has to go in at the same
// place in all three.
enum Column {
  kStation,
  kVolume,
  kKind,
  kHeaderLine,
  kUnits,
  kPoints,
  kInterval,
  kTimeSpan,
  kPeakValue,
  kPga,
  kPgaTime,
  kPgv,
  kPgd,
  kArias,
  kD575,
  kD595,
  kCav,
  kHousner,
  kNetwork,
  kStationCode,
  kComponent,
  kAzimuth,
  kStartTime,
  kLatitude,
  kLongitude,
  kEventTime,
  kMagnitude,
  kEpicentralDistance
};

using Row = std::vector<std::string>;

// NaN and infinity become an empty field, which is how the durations of a record without motion
// (NaN) come out.
std::string number(double value) { return std::isfinite(value) ? general_text(value) : ""; }

std::string number(const std::optional<double>& value) { return value ? number(*value) : ""; }

// What the record's format tells of the channel; empty where it tells nothing.
void fill_metadata(std::vector<std::string>& row, const model::ChannelMetadata& m) {
  row[kNetwork] = m.network;
  row[kStationCode] = m.station;
  row[kComponent] = m.component;
  row[kAzimuth] = number(m.azimuth);
  row[kStartTime] = m.startTime;
  row[kLatitude] = number(m.latitude);
  row[kLongitude] = number(m.longitude);
  row[kEventTime] = m.eventTime;
  row[kMagnitude] = number(m.magnitude);
  row[kEpicentralDistance] = number(m.epicentralDistance);
}

// Compares the kinds by their text; the first match in file order wins, and null means there is
// none.
const model::Section* section_named(const model::Channel& channel, std::string_view avd) {
  for (const model::Section& section : channel.sections) {
    if (section_text(section.kind) == avd) return &section;
  }
  return nullptr;
}

// The count of times drives the loop, so there must be at least as many values. The first bad
// pair, counted from 1, ends the work with the points already written but span and peak still
// empty. Times from 0.5 to 20.5 give a span of 20.
void fill_film(Row& row, const model::FilmPairs& pairs, std::optional<std::string>& problem) {
  row[kPoints] = std::to_string(pairs.times.size());
  for (size_t i = 0; i < pairs.times.size(); ++i) {
    if (!std::isfinite(pairs.times[i]) || !std::isfinite(pairs.values[i])) {
      problem = "pair " + std::to_string(i + 1) + " is no number";
      return;
    }
  }
  if (!pairs.times.empty()) row[kTimeSpan] = number(pairs.times.back() - pairs.times.front());
  row[kPeakValue] = number(peak_value(pairs.values));
}

// Volume 2 carries its own integrals, also in a file of velocity or displacement alone; a value
// that is no number leaves the peak unknown.
void fill_integral_peaks(Row& row, const model::Channel& channel) {
  for (const auto& [avd, column] : {std::pair{section_text(SectionKind::velocity), kPgv},
                                    std::pair{section_text(SectionKind::displacement), kPgd}}) {
    const model::Section* s = section_named(channel, avd);
    // An empty section passes this test too and gets a peak of 0, while an absent one leaves the
    // column empty.
    if (s != nullptr && std::all_of(s->values.begin(), s->values.end(),
                                    [](double v) { return std::isfinite(v); })) {
      row[size_t(column)] = number(peak_value(s->values));
    }
  }
}

void fill_acceleration(Row& row, const model::Section& acc) {
  const AccelerationMeasures m = acceleration_measures(acc.values, acc.dt);
  row[kPga] = number(m.pga);
  row[kPgaTime] = number(m.pga_time);
  row[kArias] = number(m.arias);
  row[kD575] = number(m.d5_75);
  row[kD595] = number(m.d5_95);
  row[kCav] = number(m.cav);
  row[kHousner] = number(housner_intensity(acc.values, acc.dt));
}

// Works on the acceleration where there is one, else on the first section, which then gives
// points, interval, span and peak but no pga, arias or the like. Points and interval are written
// before the check, so they survive a problem; everything after it, the velocity and displacement
// peaks included, is skipped.
void fill_values(Row& row, const model::Channel& channel, std::optional<std::string>& problem) {
  const model::Section* acc = acceleration_section(channel);
  const model::Section* first = acc != nullptr             ? acc
                                : channel.sections.empty() ? nullptr
                                                           : &channel.sections.front();
  if (first == nullptr) return;
  row[kPoints] = std::to_string(first->values.size());
  row[kInterval] = number(first->dt);
  problem = unusable_values(*first);
  if (problem) return;
  // Without the test for empty, size() - 1 would wrap round to a huge unsigned number. 1001 values
  // at 0.02 s span 20 s.
  if (!first->values.empty()) row[kTimeSpan] = number(double(first->values.size() - 1) * first->dt);
  row[kPeakValue] = number(peak_value(first->values));
  fill_integral_peaks(row, channel);
  if (acc != nullptr) fill_acceleration(row, *acc);
}

}  // namespace

double housner_intensity(std::span<const double> acc, double dt) {
  constexpr double kFirst = 0.1, kStep = 0.02;
  constexpr int kPeriods = 121;
  std::vector<double> periods;
  // The last period is 0.1 + 0.02 * 120 = 2.5 s; multiplying afresh for each one keeps rounding
  // errors from adding up along the grid.
  for (int i = 0; i < kPeriods; ++i) periods.push_back(kFirst + kStep * i);
  const double damping[] = {0.05};
  const ResponseSpectra spectra = response_spectra(acc, dt, periods, damping);
  // Index 0 is the one damping asked for, 5 %.
  return spectrum_intensity(periods, spectra.values(SpectrumKind::PSV)[0]);
}

std::vector<std::string> measures_row(const model::Channel& channel,
                                      std::optional<std::string>& problem) {
  problem.reset();
  Row row(kMeasureColumns.size());
  row[kStation] = std::to_string(channel.staChn);
  row[kVolume] = std::to_string(channel.volume);
  // A film channel that has sections is still labelled "film" below but is measured through its
  // sections, not its pairs.
  const bool pairs = channel.film && channel.sections.empty();
  row[kKind] = channel.volume == 3 ? "spectra" : channel.film ? "film" : "digital";
  row[kHeaderLine] = naming_line(channel);
  // After a conversion unitsSaid tells what was done; before one, the header's own statement is
  // shown.
  row[kUnits] = channel.unitsSaid.empty() ? model::units_of(channel).stated : channel.unitsSaid;
  fill_metadata(row, channel.metadata);
  if (channel.volume == 3) return row;
  if (pairs) {
    fill_film(row, channel.pairs, problem);
  } else {
    fill_values(row, channel, problem);
  }
  return row;
}

}  // namespace tabulex
