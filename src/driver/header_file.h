#pragma once

#include <array>
#include <string>
#include <vector>

#include "formats/volume_layout.h"
#include "support/run.h"

namespace tabulex {

// Saves a channel's headers in its header file (formats/saved_headers.h), replacing a file of
// the same name: the first nTxt lines of `Txthdr` and the first nRhdrLines of `rhdrLines`, each
// as 80 columns (padded or cut), with the integer header between them in its input layout. A
// file that cannot be opened, written or closed ends the run through nerrmsg.
void write_hdr_file(Run& run, int Chn, const std::vector<std::string>& Txthdr,
                    const std::array<int, kIhdrWords>& Ihdr,
                    const std::vector<std::string>& rhdrLines, int nTxt, int nRhdrLines, int nVol,
                    int ktest);

// Reads the next line of the input file on `lu` (consumed either way) and tells whether it
// begins with the end-of-channel flag. A line that cannot be read, end of file included, ends
// the run.
bool check_endflag(Run& run, int lu);

}  // namespace tabulex
