// The reader of a file of 64 "KEY: value" lines and one value a line: see reader_checks.h.

#include "esm/esm_reader.h"
#include "reader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tabulex::fuzz::check_reader(data, size, tabulex::looks_like_esm, tabulex::read_esm);
  return 0;
}
