#pragma once

// Records built by hand, as the converter would fill them, for the report's tests.

#include <cmath>
#include <string>
#include <vector>

#include "model/record.h"
#include "test_support/model_sections.h"

namespace tabulex::testing {

// Volume 2 text header: 25 lines; line 8 names the channel, lines 2 to 7 the event and station.
inline std::vector<std::string> v2_text_header(int chn, const std::string& station) {
  std::vector<std::string> lines(25, "");
  lines[0] = "Corrected accelerogram, velocity and displacement  chn " + std::to_string(chn);
  lines[1] = "Event 12, band-limited burst";
  lines[2] = station;
  lines[6] = "Magnitude 5.1  depth 7 km";
  lines[7] = "Record 77-" + std::to_string(chn) + "  component 090";
  lines[8] = "Units: cm, seconds";
  return lines;
}

// A burst whose greatest magnitude is `peak` (negative when `peak` is), at sample n / 3.
inline std::vector<double> burst(size_t n, double peak) {
  std::vector<double> v(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / double(n);
    v[i] = 0.6 * std::abs(peak) * std::exp(-8 * (t - 0.3) * (t - 0.3)) * std::sin(double(i) * 0.21);
  }
  v[n / 3] = peak;
  return v;
}

inline model::Channel v2_channel(int chn, size_t npts, const std::string& station) {
  model::Channel c;
  c.staChn = chn;
  c.volume = 2;
  c.textHeader = v2_text_header(chn, station);
  c.sections = {testing::section_of("A", 0.01, burst(npts, -123.5)),
                testing::section_of("V", 0.01, burst(npts, 12.25)),
                testing::section_of("D", 0.01, burst(npts, 3.5))};
  return c;
}

inline model::Record v2_record(int channels, size_t npts, const std::string& station) {
  model::Record r;
  r.input = "quake.v2";
  r.stem = "quake";
  r.volume = 2;
  for (int k = 1; k <= channels; ++k) r.channels.push_back(v2_channel(k, npts, station));
  return r;
}

// A volume 3 channel: Sa and Sd at 2, 5 and 10 % damping over periods from 0.04 to 15 s.
inline model::Channel v3_channel(int chn) {
  model::Channel c;
  c.staChn = chn;
  c.volume = 3;
  c.textHeader = std::vector<std::string>(30, "");
  c.textHeader[0] = "Response spectra  chn " + std::to_string(chn);
  c.textHeader[2] = "Station 12  Test Hill";
  c.textHeader[8] = "Record 77-" + std::to_string(chn) + " spectra";
  c.textHeader[9] = "Units: cm, seconds";
  std::vector<double> periods;
  for (double p = 0.04; p <= 15; p *= 1.12) periods.push_back(p);
  for (const char* kind : {"Sa", "Sd"}) {
    model::Spectrum t{*spectrum_kind(kind), periods, {0.02, 0.05, 0.1}, {}};
    for (double d : t.dampings) {
      std::vector<double> curve;
      for (double p : periods)
        curve.push_back(std::string(kind) == "Sa" ? 300 / (1 + p) / (1 + 10 * d)
                                                  : p * p / (1 + 10 * d));
      t.values.push_back(curve);
    }
    c.spectra.push_back(t);
  }
  return c;
}

}  // namespace tabulex::testing
