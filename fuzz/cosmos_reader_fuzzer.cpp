// The reader of a file of one or more records with text, integer and real headers: see
// reader_checks.h.

#include "cosmos/cosmos_reader.h"
#include "reader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tabulex::fuzz::check_reader(data, size, tabulex::looks_like_cosmos, tabulex::read_cosmos);
  return 0;
}
