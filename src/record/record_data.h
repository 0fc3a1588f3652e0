#pragma once

#include <string>
#include <vector>

namespace tabulex {

// What a conversion read, as numbers, for the capabilities that work on the values (computed
// spectra, measures, the report). The converter fills it while it stages the values, so nothing
// reads the outputs again. Column files still carry the input's own digits; these numbers are
// never written back into them.

// One data section of a digital record.
struct SectionValues {
  std::string avd;             // "V0", "A1", "A", "V", "D"
  double dt = 0;               // sampling interval in seconds
  std::vector<double> values;  // every value of the section; a field that is no number is NaN
};

// The time/value pairs of a film channel, at their own times.
struct FilmPairs {
  std::vector<double> times;
  std::vector<double> values;
};

// One spectrum of a channel: `values[d][p]` at damping `dampings[d]` (a fraction: 0.05 is 5 %)
// and period `periods[p]` in seconds. Read from a volume 3 file or computed.
struct SpectrumValues {
  std::string kind;  // "Sa", "Sv", "Sd", "PSV"
  std::vector<double> periods;
  std::vector<double> dampings;
  std::vector<std::vector<double>> values;
};

struct ChannelRecord {
  int staChn = 0;
  int volume = 0;
  std::vector<std::string> textHeader;  // the channel's text header lines as read (80 columns)
  std::vector<SectionValues> sections;  // in file order
  bool film = false;
  FilmPairs pairs;                      // film channels of volume 1
  std::vector<SpectrumValues> spectra;  // volume 3, or computed from the acceleration
};

struct RecordData {
  std::string input;  // the input's path as given on the command line
  std::string stem;   // the stem of every output name
  int volume = -1;    // -1 until the first channel is recognised
  std::vector<ChannelRecord> channels;
  std::vector<std::string> errors;  // counted errors and bad-value reports, in the order shown
};

}  // namespace tabulex
