#include "staging/pair_file.h"

#include <algorithm>
#include <cstdio>

#include "formats/fields.h"
#include "support/file_opening.h"
#include "support/kept_unit.h"
#include "support/messages.h"
#include "support/nerrmsg.h"
#include "support/stop.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// Each number of the pair file is 11 characters with 3 decimals.
constexpr size_t kPairFieldWidth = 11;

struct Pair {
  float t;
  float a;
};

// Reads one block of `count` pairs; `lineNo` counts the channel's pair lines read so far.
void read_block(Run& run, TextFile& in, int count, int& lineNo, std::vector<Pair>& block) {
  block.assign(count, Pair{0.0f, 0.0f});
  std::string line;
  const int fields = 2 * count;
  for (int field = 0; field < fields; ++field) {
    int column = field % kPairsFieldsPerLine;
    if (column == 0) {
      ++lineNo;
      if (in.read_line(line) != ReadStatus::ok) {
        nerrmsg(run, "*Err reading digitized pairs, file ended at pair line" + right(lineNo, 6),
                kErrFatal);
      }
    }
    float value = 0.0f;
    if (!read_real_field(field_at(line, column, kPairWidth), value)) {
      nerrmsg(run, "*Err reading digitized pairs, bad number in pair line" + right(lineNo, 6),
              kErrFatal);
    }
    Pair& pair = block[field / 2];
    (field % 2 == 0 ? pair.t : pair.a) = value;
  }
}

}  // namespace

std::string pair_field(float value) {
  char text[64];
  int n = std::snprintf(text, sizeof text, "%11.3f", static_cast<double>(value));
  if (n < 0 || static_cast<size_t>(n) > kPairFieldWidth) return std::string(kPairFieldWidth, '*');
  return std::string(text, n);
}

void write_vol1_pairs(Run& run, int lu, std::string_view filnam, int npts, int Chn, int ktest) {
  const int luPair = kept_unit(run, "pair file");
  if (ktest > 0) run.console.write_line(" >>In write_vol1_pairs: Chn= " + std::to_string(Chn));
  const std::string name = prefix_through_dot(filnam) + three_digits(Chn);
  int opnErr = 0;
  opnfil(run, luPair, name, "output", kKontrlReplace, opnErr);
  if (opnErr != kOpenOk) throw Stop::failure("*Couldnt open pair file " + name + "; Stop");
  run.writtenOutputs.push_back(name);
  TextFile& out = *run.units.file(luPair);
  bool written = out.write_line("       Time  v1Achn" + three_digits(Chn));

  TextFile& in = *run.units.file(lu);
  std::vector<Pair> block;
  std::string row;
  int lineNo = 0;
  for (int first = 0; first < npts; first += kPairsPerBlock) {
    read_block(run, in, std::min(kPairsPerBlock, npts - first), lineNo, block);
    for (const Pair& pair : block) {
      row = pair_field(pair.t);
      row += pair_field(pair.a);
      written = out.write_line(row) && written;
    }
  }
  if (!run.units.close(luPair) || !written) {
    throw Stop::failure("*Error writing pair file " + name + "; Stop");
  }
  mesag(run,
        "File " + name + " written with digitized t(i),a(i) pairs for Chn" + right(Chn, 3),
        kScreenAndFile);
  if (ktest > 0) run.console.write_line(" <<Lv write_vol1_pairs");
}

}  // namespace tabulex
