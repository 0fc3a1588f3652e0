// A whole run of the program on a volume 3 (response spectra) file: the hand-over from the
// channel scan, the spectra conversion, its header files and the spectra files.

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = tabulex::fuzz::as_text(data, size);
  // Only files whose first line names volume 3 reach the spectra conversion.
  if (!tabulex::fuzz::names_volume3(input)) return -1;
  tabulex::fuzz::whole_run(input, "rec.v3");
  return 0;
}
