#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "formats/volume_layout.h"
#include "support/run.h"

namespace tabulex {

// Name of the header file of channel `Chn` (0..999) of volume `nVol`: "Chn001v2.Hdr".
std::string hdr_file_name(int Chn, int nVol);

// Saves a channel's headers in its header file, replacing a file of the same name: the first
// nTxt lines of `Txthdr` and the first nRhdrLines of `rhdrLines`, each as 80 columns (padded or
// cut), with the integer header between them in its input layout (7 lines of 5-column fields).
// A file that cannot be opened, written or closed ends the run through nerrmsg.
void write_hdr_file(Run& run, int Chn, const std::vector<std::string>& Txthdr,
                    const std::array<int, kIhdrWords>& Ihdr,
                    const std::vector<std::string>& rhdrLines, int nTxt, int nRhdrLines, int nVol,
                    int ktest);

// Reads the next line of the input file on `lu` (consumed either way) and tells whether it
// begins with `endFlag`. A line that cannot be read, end of file included, ends the run.
bool check_endflag(Run& run, int lu, std::string_view endFlag);

}  // namespace tabulex
