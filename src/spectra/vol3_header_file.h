#pragma once

#include <array>
#include <string>

#include "formats/volume3_layout.h"
#include "support/run.h"

namespace tabulex {

// The headers of one volume 3 channel as read.
struct V3Headers {
  std::array<std::string, kV3TextLines> txthdr;  // 80 columns each
  std::array<int, kV3IntWords> ihdr{};
  std::array<float, kV3RealWords> rhdr{};
};

// Writes the channel's header file (formats/saved_headers.h) on unit `lu`: the 30 text lines of 80
// columns, the integer header 16 fields of 5 columns to a line, and the real header 8 fields of 10
// columns with 3 decimals to a line (50 lines); then closes it. A file that cannot be opened ends
// the run with
// "*Couldnt open file to write header"; one that cannot be written, with a message naming it;
// both with exit status 1.
void write_vol3_header(Run& run, int lu, const V3Headers& headers);

}  // namespace tabulex
