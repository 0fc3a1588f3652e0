#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/record.h"

namespace tabulex {

// The columns of the measures table, in order; the README gives each one's meaning and unit.
inline constexpr std::array<const char*, 28> kMeasureColumns = {"station_channel",
                                                                "volume",
                                                                "kind",
                                                                "header_line",
                                                                "units",
                                                                "points",
                                                                "interval",
                                                                "time_span",
                                                                "peak_value",
                                                                "pga",
                                                                "pga_time",
                                                                "pgv",
                                                                "pgd",
                                                                "arias_intensity",
                                                                "d5_75",
                                                                "d5_95",
                                                                "cav",
                                                                "housner_si",
                                                                "network",
                                                                "station",
                                                                "component",
                                                                "azimuth",
                                                                "start_time",
                                                                "latitude",
                                                                "longitude",
                                                                "event_time",
                                                                "magnitude",
                                                                "epicentral_distance"};

// Housner's spectrum intensity of the acceleration `acc` (cm/s2, `dt` seconds a sample, no NaN)
// from a grid of its own, whatever grid the spectra take: PSV at 5 % damping every 0.02 s from
// 0.1 s to 2.5 s (121 periods).
double housner_intensity(std::span<const double> acc, double dt);

// The unit of each column, as a page shows it; empty where the column has none.
inline constexpr std::array<const char*, kMeasureColumns.size()> kMeasureUnits = {
    "",  "",  "",     "",   "", "", "s", "s",   "",    "cm/s\u00B2", "s",   "cm/s", "cm", "cm/s",
    "s", "s", "cm/s", "cm", "", "", "",  "deg", "UTC", "deg",        "deg", "UTC",  "",   "km"};

// One channel's row: a text per column, empty where the column does not apply to the channel.
// `problem` receives why the channel's values could not be worked on, when they could not.
std::vector<std::string> measures_row(const model::Channel& channel,
                                      std::optional<std::string>& problem);

}  // namespace tabulex
