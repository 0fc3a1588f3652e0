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
  std::string avd;  // "V0", "A1", "A", "V", "D"
  double dt = 0;    // sampling interval in seconds
  // Every value of the section, `values[i]` at i * dt, a field that is no number NaN; or, when
  // `enveloped`, only the envelope of its `count` values (see ValueGatherer), `values[j]` at
  // `times[j]`.
  std::vector<double> values;
  std::vector<double> times = {};
  size_t count = 0;
  bool enveloped = false;

  size_t points() const { return enveloped ? count : values.size(); }
};

// The time/value pairs of a film channel, at their own times.
struct FilmPairs {
  std::vector<double> times;
  std::vector<double> values;
};

// One spectrum of a channel: `values[d][p]` at damping `dampings[d]` (a fraction: 0.05 is 5 %)
// and period `periods[p]` in seconds. Read from a volume 3 file or computed.
struct SpectrumValues {
  std::string kind;  // "Sa", "Sv", "Sd", "PSV", "PSA"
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
  // False when only a drawing needs the values: long sections then keep their envelope alone.
  bool everyValue = true;
};

}  // namespace tabulex
