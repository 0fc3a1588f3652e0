// The reader of a file of one component and quantity with four header lines: see reader_checks.h.

#include "peer/peer_reader.h"
#include "reader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tabulex::fuzz::check_reader(data, size, tabulex::looks_like_peer, tabulex::read_peer);
  return 0;
}
