#include "staging/chn_tmpfile.h"

#include <array>

#include "formats/fields.h"
#include "staging/parse_format.h"
#include "support/file_opening.h"
#include "support/kept_unit.h"
#include "support/messages.h"
#include "support/nerrmsg.h"
#include "support/stop.h"
#include "support/text_util.h"

namespace tabulex {

namespace {

// The kinds of data section that have a temporary file.
constexpr std::array<std::string_view, 5> kSectionKinds{"V0", "A1", "A", "V", "D"};
// Line numbers in the read and write error messages stand in 4 columns.
constexpr int kLineNumberWidth = 4;
// The traces show the format texts and the file name as 10 characters each.
constexpr size_t kShownTextWidth = 10;

// Reports through nerrmsg as fatal, which ends the run.
[[noreturn]] void fatal(Run& run, std::string_view text) {
  nerrmsg(run, text, kErrFatal);
  throw Stop::silent_failure();  // not reached: a fatal report always ends the run
}

// The text blank-padded to at least `width` characters; a longer text stays whole.
std::string padded(std::string_view text, size_t width) {
  std::string result(text);
  if (result.size() < width) result.resize(width, ' ');
  return result;
}

// Ends the run for data line `i` of the section; what was staged so far is kept on disk. A
// failed write names the file first: the line number alone does not say which file it was.
[[noreturn]] void line_error(Run& run, int luTmp, std::string_view what, int i) {
  const TextFile* out = run.units.file(luTmp);
  if (what == "Write err, line=" && out != nullptr) {
    mesag(run, "*Couldnt write Chn Temp file " + out->path().string(), kScreenAndFile);
  }
  run.units.close(luTmp);
  fatal(run, std::string(what) + right(i, kLineNumberWidth));
}

// Copies the `npts` values of the section from `in` to `out`, one line read per data line. The
// output of each data line is built in one reused buffer, so no value costs an allocation.
void stage_values(Run& run, TextFile* in, TextFile& out, int luTmp, int npts, int nperline,
                  std::string_view readFormt, std::string_view writeFormt) {
  int count = 0;
  int width = 0;
  int writeWidth = 0;
  if (in == nullptr || nperline <= 0 || !read_format_fields(readFormt, count, width)) {
    line_error(run, luTmp, "Rd err, line=", 1);
  }
  if (!write_format_width(writeFormt, writeWidth) || writeWidth != width) {
    line_error(run, luTmp, "Write err, line=", 1);
  }

  const int nLines = (npts - 1) / nperline + 1;
  const size_t fieldWidth = static_cast<size_t>(width);
  std::string line;
  std::string values;
  for (int i = 1; i <= nLines; ++i) {
    const int nFields = i < nLines ? nperline : npts - (nLines - 1) * nperline;
    if (in->read_line(line) != ReadStatus::ok) line_error(run, luTmp, "Rd err, line=", i);
    values.clear();
    for (int k = 0; k < nFields; ++k) {
      const std::string_view field = field_at(line, static_cast<size_t>(k), fieldWidth);
      values.append(field);
      values.append(fieldWidth - field.size(), ' ');
      values.push_back('\n');
    }
    if (!out.write(values)) line_error(run, luTmp, "Write err, line=", i);
  }
}

}  // namespace

std::string chn_tmpfile_name(std::string_view avd, int Chn) {
  const std::string_view kind = trim_right(avd);
  for (std::string_view known : kSectionKinds) {
    if (kind == known) return std::string(kind) + "_chn." + three_digits(Chn);
  }
  return {};
}

void write_chn_tmpfile(Run& run, std::string_view avd, int lu, int npts, int nperline, int Chn,
                       std::string_view readFormt, std::string_view writeFormt, int ktest) {
  const int luTmp = kept_unit(run, "temporary file");
  if (ktest > 0) {
    run.console.write_line(">>In write_chn_tmpfile: Chn,pts,pts/ln=" + right(Chn, 4) +
                           right(npts, 7) + right(nperline, 4) +
                           " read,writFormts=" + padded(readFormt, kShownTextWidth) + " " +
                           padded(writeFormt, kShownTextWidth));
  }

  const std::string name = chn_tmpfile_name(avd, Chn);
  int opnErr = kOpenFailed;
  if (!name.empty()) opnfil(run, luTmp, name, "output", kKontrlReplace, opnErr);
  if (opnErr != kOpenOk) fatal(run, "Couldnt open Chn Temp file");

  if (npts > 0) {
    stage_values(run, run.units.file(lu), *run.units.file(luTmp), luTmp, npts, nperline, readFormt,
                 writeFormt);
  }
  if (!run.units.close(luTmp)) fatal(run, "Write err on close, file " + name);

  if (ktest > 0) {
    run.console.write_line("<<Lv write_chn_tmpfile, file " + padded(name, kShownTextWidth));
  }
}

}  // namespace tabulex
