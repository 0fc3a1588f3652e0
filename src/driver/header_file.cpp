/*
 * Writes one channel's headers to a file of their own and tests for the flag line that ends a
 * channel. Both work through the run's units and end the run on a failed read or write, so callers
 * have no status to check.
 */
#include "driver/header_file.h"

#include "formats/end_of_channel.h"
#include "formats/fields.h"
#include "formats/saved_headers.h"
#include "support/kept_unit.h"
#include "support/nerrmsg.h"
#include "support/open_output.h"
#include "support/text_util.h"

namespace tabulex {

void write_hdr_file(Run& run, int Chn, const std::vector<std::string>& Txthdr,
                    const std::array<int, kIhdrWords>& Ihdr,
                    const std::vector<std::string>& rhdrLines, int nTxt, int nRhdrLines, int nVol,
                    int ktest) {
  if (ktest > 0) run.console.write_line("  >>In write_hdr_file, for StaChn " + std::to_string(Chn));
  const int lu = kept_unit(run, "header file");

  const std::string name = header_file_name(Chn, nVol);
  TextFile* out = open_output(run, lu, name);
  if (out == nullptr) nerrmsg_fatal(run, "*Couldnt open file to write  header; Stop");

  std::vector<std::string> realLines;
  // nRhdrLines must not exceed the lines given, or at() throws; nTxt has the same limit for
  // `Txthdr`.
  for (int i = 0; i < nRhdrLines; ++i) realLines.push_back(fit(rhdrLines.at(i), kTextWidth));
  bool ok = write_header_lines(*out, std::span(Txthdr).first(size_t(nTxt)), Ihdr, realLines);
  // The close comes first so that it happens even after a failed write, and its own failure counts
  // too.
  ok = run.units.close(lu) && ok;
  if (!ok) nerrmsg_fatal(run, "*Couldnt write header file " + name + "; Stop");

  if (ktest > 0) run.console.write_line("  <<Lv write_hdr_file");
}

bool check_endflag(Run& run, int lu) {
  TextFile* in = run.units.file(lu);
  // A unit without an open file counts as a failed read. The dereference below relies on
  // nerrmsg_fatal not returning.
  const std::optional<bool> found = in == nullptr ? std::nullopt : read_end_flag(*in);
  if (!found) nerrmsg_fatal(run, "Err reading chn endflag; Stop");
  return *found;
}

}  // namespace tabulex
