#include "driver/record_formats.h"

#include <array>
#include <optional>

#include "cosmos/cosmos_reader.h"
#include "driver/channel_scan.h"
#include "driver/foreign_conversion.h"
#include "esm/esm_reader.h"
#include "formats/volume_layout.h"
#include "knet/knet_reader.h"
#include "peer/peer_reader.h"

namespace tabulex {
namespace {

// The program's own files, volumes 0 to 3: the first line begins with a volume word and has no
// "(Format v" tag, which marks a COSMOS file whose first line begins with the same words.
bool is_relmo(std::string_view start) {
  const std::string_view first = start.substr(0, start.find('\n'));
  return volume_of(first) != kUnknownVolume && !looks_like_cosmos(start);
}

ScanResult read_relmo(Run& run, int lu, const std::string& filnam, int ktest, ValueSink* sink) {
  // The scan tells the channel and, where it knows it, the line; a stop leaves the place set.
  run.reading = {filnam, std::nullopt, 0};
  ScanResult scan = channel_scan(run, lu, filnam, ktest, sink);
  run.reading = {};
  return scan;
}

template <ModelReader Read>
ScanResult read_foreign(Run& run, int lu, const std::string& filnam, int, ValueSink* sink) {
  return convert_foreign(run, lu, filnam, sink, Read);
}

constexpr std::array<RecordReader, 5> kReaders = {{
    {"relmo", is_relmo, read_relmo, nullptr},
    {"cosmos", looks_like_cosmos, read_foreign<read_cosmos>, nullptr},
    {"peer", looks_like_peer, read_foreign<read_peer>, read_peer},
    {"knet", looks_like_knet, read_foreign<read_knet>, read_knet},
    {"esm", looks_like_esm, read_foreign<read_esm>, nullptr},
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
