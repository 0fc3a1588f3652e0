// The reader of a file of 17 labelled header lines and counts: see reader_checks.h.

#include "knet/knet_reader.h"
#include "reader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tabulex::fuzz::check_reader(data, size, tabulex::looks_like_knet, tabulex::read_knet);
  return 0;
}
