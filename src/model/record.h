#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "support/data_kinds.h"

namespace tabulex::model {

// One record as read, whatever its file's format: the shape every reader fills and every writer
// and capability takes. Plain data: what a consumer needs less of (an envelope for a drawing) it
// computes itself from what is reported to it.

// One data section of a digital channel: `values[i]` at i * dt seconds, a field that is no
// number (or missing from a short line) NaN.
struct Section {
  SectionKind kind = SectionKind::acceleration;
  double dt = 0;     // sampling interval in seconds
  size_t count = 0;  // the values the header announced
  std::vector<double> values;
  // The value fields as the file wrote them, `textWidth` columns each, for a writer that copies
  // digits; empty when the reader keeps no text (the program's own records are copied from the
  // input by the converter itself).
  std::string texts;
  size_t textWidth = 0;
  // Set by a reader that knows every field to be its value in plain notation (digits, a point,
  // an exponent written with E: characters that read back as the value wherever they are
  // copied), with the length of the longest field: a writer may copy them unchecked.
  bool plainTexts = false;
  size_t longestText = 0;
};

// The time/value pairs of a channel digitized from film, at their own times.
struct FilmPairs {
  std::vector<double> times;
  std::vector<double> values;
};

// One spectrum of a channel: `values[d][p]` at damping `dampings[d]` (a fraction: 0.05 is 5 %)
// and period `periods[p]` in seconds.
struct Spectrum {
  SpectrumKind kind = SpectrumKind::Sa;
  std::vector<double> periods;
  std::vector<double> dampings;
  std::vector<std::vector<double>> values;
};

// The units a channel's header states: `stated` as written ("cm, seconds"; empty when it states
// none) and the unit of length found in it: "cm", "mm", "m", "in", "ft" or "g" (an acceleration
// in units of gravity); empty when none is found.
struct StatedUnits {
  std::string stated;
  std::string length;
};

// What the format tells about a channel beyond its values; anything it does not tell is absent
// (empty text, no number), never invented.
struct ChannelMetadata {
  std::string network;
  std::string station;
  std::string component;           // as the file names it ("HNE", "N-S", "180")
  std::optional<double> azimuth;   // degrees clockwise from north
  std::optional<bool> horizontal;  // known when the format says which channels are horizontal
  std::string startTime;           // UTC, ISO 8601 ("2024-01-01T05:06:07.000Z")
  std::optional<double> latitude;  // of the station, degrees
  std::optional<double> longitude;
  std::string eventTime;  // UTC, ISO 8601
  std::optional<double> magnitude;
  std::optional<double> epicentralDistance;  // km
};

struct Channel {
  int staChn = 0;  // station channel number (1.. in file order where the format has none)
  int volume = 0;  // processing volume: 0 raw, 1 uncorrected, 2 corrected, 3 spectra
  bool film = false;
  std::vector<std::string> textHeader;  // text header lines as read
  // Set for a file of another program's format: its header lines, as the file has them, have no
  // line that names the channel as the program's own files have (the one the log shows).
  bool otherFormat = false;
  // The integer and real headers as their text lines and as numbers (empty for formats that
  // have none).
  std::vector<std::string> intHeaderLines;
  std::vector<long long> intHeader;
  std::vector<std::string> realHeaderLines;
  std::vector<double> realHeader;
  StatedUnits units;
  // Set once the channel's values are brought to cm and s: what was stated and what was done
  // ("m: converted to cm", "cm (assumed)", or the stated text when it was cm already).
  std::string unitsSaid;
  ChannelMetadata metadata;
  std::vector<Section> sections;  // in file order
  FilmPairs pairs;                // film channels of volume 1
  std::vector<Spectrum> spectra;  // read from volume 3, or computed from the acceleration

  const Section* section(SectionKind kind) const {
    for (const Section& s : sections) {
      if (s.kind == kind) return &s;
    }
    return nullptr;
  }
};

// A data field that is no number, as reported: the input's line, the channel, the section.
struct BadValue {
  size_t line = 0;
  int staChn = 0;
  SectionKind section = SectionKind::acceleration;
  std::string text;
};

struct Record {
  std::string input;   // the input's path as given
  std::string stem;    // the stem of every output name
  std::string format;  // the reader that read it ("relmo" for the program's own files)
  int volume = -1;     // -1 until the first channel is recognised
  std::vector<Channel> channels;
  std::vector<std::string> errors;  // counted errors and bad-value reports, in the order shown
  std::vector<BadValue> badValues;
};

}  // namespace tabulex::model
