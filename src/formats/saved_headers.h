#pragma once

#include <span>
#include <string>

#include "support/text_file.h"

namespace tabulex {

// Every volume saves each channel's headers in a header file of their own, in the layout they
// were read in: the text header, the integer header, then the real header.

// "Chn" + the station channel number in 3 digits ("***" outside 0 to 999) + "v" + the volume
// + ".Hdr": "Chn001v2.Hdr".
std::string header_file_name(int staChn, int nVol);

// Writes the header lines to `out`: each text line as 80 columns (cut or blank-padded), the
// integer header in its input layout (fields of 5 columns, 16 to a line), then `realLines` as
// given. False when a line could not be written.
bool write_header_lines(TextFile& out, std::span<const std::string> textLines,
                        std::span<const int> ihdr, std::span<const std::string> realLines);

}  // namespace tabulex
