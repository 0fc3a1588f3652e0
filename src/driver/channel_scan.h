#pragma once

#include <string>

#include "driver/after_conversion.h"
#include "driver/scan_bookkeeping.h"
#include "support/run.h"

namespace tabulex {

// A record file holds at most this many channels.
inline constexpr int kMaxChannels = 50;

// Walks the open input file on `lu` channel by channel: saves each channel's headers, stages its
// data sections (or writes its film pairs) and checks its intervals. A volume 3 file is handed to
// the spectra conversion and the run ends there, after `after` (when set) once that conversion
// has finished. Returns what the output assembly needs.
ScanResult channel_scan(Run& run, int lu, const std::string& filnam, int ktest,
                        const AfterConversion& after = {});

}  // namespace tabulex
