/*
 * Writes one channel's headers to a file named from the station channel number in its integer
 * header. The real words are formatted here; the text and integer headers go to write_header_lines
 * as they stand. A failure to open, write or close ends the run.
 */
#include "spectra/vol3_header_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "formats/fixed_fields.h"
#include "formats/saved_headers.h"
#include "formats/volume_layout.h"
#include "support/mesag.h"
#include "support/open_output.h"
#include "support/stop.h"

namespace tabulex {
namespace {

// Real header words are written 10 columns wide with 3 decimals.
constexpr int kRealDecimals = 3;

std::string real_line(const V3Headers& headers, int first) {
  std::string line;
  const int last = std::min(first + kRealsPerLine, kV3RealWords);
  for (int i = first; i < last; ++i) {
    line += real_field(headers.rhdr[size_t(i)], kRealWidth, kRealDecimals);
  }
  return line;
}

// The real header, 8 fields of 10 columns with 3 decimals to a line (the last one shorter).
std::vector<std::string> real_header_lines(const V3Headers& headers) {
  std::vector<std::string> lines;
  for (int i = 0; i < kV3RealWords; i += kRealsPerLine) lines.push_back(real_line(headers, i));
  return lines;
}

}  // namespace

void write_vol3_header(Run& run, int lu, const V3Headers& headers) {
  const std::string name = header_file_name(headers.ihdr[kV3WordStaChn - 1], kSpectraVolume);
  TextFile* out = open_output(run, lu, name);
  if (out == nullptr) throw Stop::failure("*Couldnt open file to write header");
  const bool written =
      write_header_lines(*out, headers.txthdr, headers.ihdr, real_header_lines(headers));
  // Closed before either result is tested, so that the close is made after a failed write too and
  // a failure reported only at closing still counts.
  const bool stored = run.units.close(lu);
  if (!written || !stored) {
    mesag(run, "*Couldnt write header file: " + name, kScreenAndFile);
    // Silent because the message naming the file has already gone to mesag.
    throw Stop::silent_failure();
  }
}

}  // namespace tabulex
