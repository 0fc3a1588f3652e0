#include "staging/pair_file.h"

#include <algorithm>

#include "formats/fields.h"
#include "staging/decimal_field.h"
#include "support/file_opening.h"
#include "support/kept_unit.h"
#include "support/messages.h"
#include "support/nerrmsg.h"
#include "support/stop.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// Each number of the pair file is 11 characters with 3 decimals; a line holds one pair.
constexpr size_t kPairFieldWidth = 11;
constexpr size_t kPairLineLength = 2 * kPairFieldWidth + 1;

struct Pair {
  float t;
  float a;
};

// Reads one block of `count` pairs; `lineNo` counts the channel's pair lines read so far.
void read_block(Run& run, TextFile& in, int count, int& lineNo, std::vector<Pair>& block) {
  block.assign(count, Pair{0.0f, 0.0f});
  std::string_view line;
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

// Writes the block's pairs, one line each, built in the pair file's buffer.
bool write_block(TextFile& out, const std::vector<Pair>& block) {
  char* line = out.write_space(block.size() * kPairLineLength);
  if (line == nullptr) return false;
  for (const Pair& pair : block) {
    put_decimal_field(pair.t, kPairFieldWidth, line);
    put_decimal_field(pair.a, kPairFieldWidth, line + kPairFieldWidth);
    line[2 * kPairFieldWidth] = '\n';
    line += kPairLineLength;
  }
  return out.commit(block.size() * kPairLineLength);
}

}  // namespace

std::string pair_field(float value) {
  std::string text(kPairFieldWidth, ' ');
  put_decimal_field(value, kPairFieldWidth, text.data());
  return text;
}

void write_vol1_pairs(Run& run, int lu, std::string_view filnam, int npts, int Chn, int ktest) {
  const int luPair = kept_unit(run, "pair file");
  if (ktest > 0) run.console.write_line(" >>In write_vol1_pairs: Chn= " + std::to_string(Chn));
  const std::string name = prefix_through_dot(filnam) + three_digits(Chn);
  int opnErr = 0;
  opnfil(run, luPair, name, "output", kKontrlReplace, opnErr);
  if (opnErr != kOpenOk) throw Stop::failure("*Couldnt open pair file " + name + "; Stop");
  TextFile& out = *run.units.file(luPair);
  bool written = out.write_line("       Time  v1Achn" + three_digits(Chn));

  TextFile& in = *run.units.file(lu);
  std::vector<Pair> block;
  int lineNo = 0;
  for (int first = 0; first < npts; first += kPairsPerBlock) {
    read_block(run, in, std::min(kPairsPerBlock, npts - first), lineNo, block);
    written = write_block(out, block) && written;
  }
  if (!run.units.close(luPair) || !written) {
    throw Stop::failure("*Error writing pair file " + name + "; Stop");
  }
  mesag(run, "File " + name + " written with digitized t(i),a(i) pairs for Chn" + right(Chn, 3),
        kScreenAndFile);
  if (ktest > 0) run.console.write_line(" <<Lv write_vol1_pairs");
}

}  // namespace tabulex
