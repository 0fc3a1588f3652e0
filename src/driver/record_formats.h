#pragma once

#include <span>
#include <string>
#include <string_view>

#include "driver/foreign_conversion.h"
#include "driver/scan_bookkeeping.h"
#include "staging/value_sink.h"
#include "support/run.h"

namespace tabulex {

// A format of record file the program reads: its name, a test on the first bytes of what a file
// holds, and the reader that converts a file of the format open on a unit. A format of one
// component to a file also names its model reader, by which a record of several such files is
// read (convert_components); null for the formats whose file holds the whole record.
struct RecordReader {
  std::string_view name;
  bool (*recognises)(std::string_view start);
  ScanResult (*read)(Run& run, int lu, const std::string& filnam, int ktest, ValueSink* sink);
  ModelReader components;
};

// Every reader, in the order they are asked. A new format adds its reader here.
std::span<const RecordReader> record_readers();

// The first bytes a recognition looks at.
inline constexpr size_t kRecognisedBytes = 32 * 1024;

// The reader of the first of record_readers() that recognises `start` (the first bytes of what a
// file holds, decompressed); null when none does.
const RecordReader* reader_for(std::string_view start);

}  // namespace tabulex
