#include "spectra/vol3_header_file.h"

#include <algorithm>

#include "spectra/fixed_fields.h"
#include "support/file_opening.h"
#include "support/messages.h"
#include "support/stop.h"

namespace tabulex {
namespace {

// Real header words are written 10 columns wide with 3 decimals.
constexpr int kRealDecimals = 3;

std::string int_line(const V3Headers& headers, int first) {
  std::string line;
  const int last = std::min(first + kIntsPerLine, kV3IntWords);
  for (int i = first; i < last; ++i) line += int_field(headers.ihdr[size_t(i)], kIntWidth);
  return line;
}

std::string real_line(const V3Headers& headers, int first) {
  std::string line;
  const int last = std::min(first + kRealsPerLine, kV3RealWords);
  for (int i = first; i < last; ++i) {
    line += real_field(headers.rhdr[size_t(i)], kRealWidth, kRealDecimals);
  }
  return line;
}

bool write_lines(TextFile& file, const V3Headers& headers) {
  bool ok = true;
  for (const std::string& line : headers.txthdr) ok = ok && file.write_line(line);
  for (int i = 0; i < kV3IntWords && ok; i += kIntsPerLine) {
    ok = file.write_line(int_line(headers, i));
  }
  for (int i = 0; i < kV3RealWords && ok; i += kRealsPerLine) {
    ok = file.write_line(real_line(headers, i));
  }
  return ok;
}

}  // namespace

std::string vol3_header_name(int staChn) { return "Chn" + zero_padded(staChn, 3) + "v3.Hdr"; }

void write_vol3_header(Run& run, int lu, const V3Headers& headers) {
  const std::string name = vol3_header_name(headers.ihdr[kV3WordStaChn - 1]);
  int opnErr = 0;
  opnfil(run, lu, name, "output", kKontrlReplace, opnErr);
  if (opnErr != kOpenOk) throw Stop::failure("*Couldnt open file to write header");
  const bool written = write_lines(*run.units.file(lu), headers);
  const bool stored = run.units.close(lu);
  if (!written || !stored) {
    mesag(run, "*Couldnt write header file: " + name, kScreenAndFile);
    throw Stop::silent_failure();
  }
}

}  // namespace tabulex
