#pragma once

#include <string>

#include "driver/scan_bookkeeping.h"
#include "staging/value_sink.h"
#include "support/run.h"

namespace tabulex {

// A record file holds at most this many channels.
inline constexpr int kMaxChannels = 50;

// Walks the open input file on `lu` channel by channel: saves each channel's headers, stages its
// data sections (or writes its film pairs) and checks its intervals. A volume 3 file is handed,
// still open, to the spectra conversion, which does the rest of the job (spectraConverted).
// What is read goes to `sink` too, when one is given. Returns what the output assembly needs.
ScanResult channel_scan(Run& run, int lu, const std::string& filnam, int ktest,
                        ValueSink* sink = nullptr);

}  // namespace tabulex
