// A whole run of the program on a record file (volume 0, 1 or 2, or a file of another format it
// reads): the channel scan or the reader, header files, staging, pair and column files, on
// whatever bytes the file holds.

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = tabulex::fuzz::as_text(data, size);
  // Volume 3 files have a target of their own; keep this corpus on the other volumes.
  if (tabulex::fuzz::names_volume3(input)) return -1;
  tabulex::fuzz::whole_run_both_line_ends(input, "rec.dat");
  return 0;
}
