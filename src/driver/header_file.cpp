#include "driver/header_file.h"

#include "formats/fields.h"
#include "support/file_opening.h"
#include "support/kept_unit.h"
#include "support/nerrmsg.h"
#include "support/stop.h"
#include "support/text_util.h"

namespace tabulex {

namespace {

// Reports through nerrmsg as fatal, which ends the run.
[[noreturn]] void fatal(Run& run, std::string_view text) {
  nerrmsg(run, text, kErrFatal);
  throw Stop::silent_failure();  // not reached: a fatal report always ends the run
}

// Text lines as 80 columns, cut or blank-padded.
bool write_text_lines(TextFile& out, const std::vector<std::string>& lines, int count) {
  bool ok = true;
  for (int i = 0; i < count; ++i) ok = out.write_line(fit(lines.at(i), kTextWidth)) && ok;
  return ok;
}

// The integer header in its input layout: fields of 5 columns, 16 to a line.
bool write_int_header(TextFile& out, const std::array<int, kIhdrWords>& Ihdr) {
  bool ok = true;
  std::string line;
  for (int i = 0; i < kIhdrWords; ++i) {
    line += right(Ihdr[i], kIntWidth);
    if ((i + 1) % kIntsPerLine == 0 || i + 1 == kIhdrWords) {
      ok = out.write_line(line) && ok;
      line.clear();
    }
  }
  return ok;
}

}  // namespace

std::string hdr_file_name(int Chn, int nVol) {
  return "Chn" + three_digits(Chn) + "v" + std::to_string(nVol) + ".Hdr";
}

void write_hdr_file(Run& run, int Chn, const std::vector<std::string>& Txthdr,
                    const std::array<int, kIhdrWords>& Ihdr,
                    const std::vector<std::string>& rhdrLines, int nTxt, int nRhdrLines, int nVol,
                    int ktest) {
  if (ktest > 0) run.console.write_line("  >>In write_hdr_file, for StaChn " + std::to_string(Chn));
  const int lu = kept_unit(run, "header file");

  const std::string name = hdr_file_name(Chn, nVol);
  int opnErr = 0;
  opnfil(run, lu, name, "output", kKontrlReplace, opnErr);
  if (opnErr != kOpenOk) fatal(run, "*Couldnt open file to write  header; Stop");

  TextFile& out = *run.units.file(lu);
  bool ok = write_text_lines(out, Txthdr, nTxt);
  ok = write_int_header(out, Ihdr) && ok;
  ok = write_text_lines(out, rhdrLines, nRhdrLines) && ok;
  ok = run.units.close(lu) && ok;
  if (!ok) fatal(run, "*Couldnt write header file " + name + "; Stop");

  if (ktest > 0) run.console.write_line("  <<Lv write_hdr_file");
}

bool check_endflag(Run& run, int lu, std::string_view endFlag) {
  TextFile* in = run.units.file(lu);
  std::string line;
  if (in == nullptr || read_text_line(*in, line) != ReadStatus::ok) {
    fatal(run, "Err reading chn endflag; Stop");
  }
  return line.starts_with(endFlag);
}

}  // namespace tabulex
