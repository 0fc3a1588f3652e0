#include "driver/record_formats.h"

#include <array>

#include "driver/channel_scan.h"
#include "formats/volume_layout.h"

namespace tabulex {
namespace {

// The program's own files, volumes 0 to 3: the first line begins with a volume word.
bool is_relmo(std::string_view start) {
  return volume_of(start.substr(0, start.find('\n'))) != kUnknownVolume;
}

ScanResult read_relmo(Run& run, int lu, const std::string& filnam, int ktest, ValueSink* sink) {
  return channel_scan(run, lu, filnam, ktest, sink);
}

constexpr std::array<RecordReader, 1> kReaders = {{
    {"relmo", is_relmo, read_relmo},
}};

}  // namespace

std::span<const RecordReader> record_readers() { return kReaders; }

const RecordReader* reader_for(std::string_view start) {
  for (const RecordReader& reader : kReaders) {
    if (reader.recognises(start)) return &reader;
  }
  return nullptr;
}

}  // namespace tabulex
