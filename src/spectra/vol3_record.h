#pragma once

#include <string>
#include <vector>

#include "spectra/vol3_data.h"
#include "staging/value_sink.h"

namespace tabulex {

// The header lines of a volume 3 channel as read, kept for a sink.
struct Vol3Lines {
  std::vector<std::string> intLines;
  std::vector<std::string> realLines;
  std::vector<std::string> dampings;
  std::vector<std::string> periods;
};

// Tells `sink` of channel `iChn` (from 1), just read into `data`: its start, its headers, and
// one spectrum per kind the file carries, with the periods and dampings read again from their
// lines as doubles. A value field that is no number is NaN.
void tell_vol3_channel(ValueSink& sink, const Vol3Data& data, int iChn, const Vol3Lines& lines);

}  // namespace tabulex
