#include "driver/output_assembly.h"

#include <span>

#include "formats/fields.h"
#include "staging/column_file.h"
#include "support/mesag.h"
#include "support/stop.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// Column files per volume, in the order they are written.
constexpr std::string_view kKindsV0[] = {"V0"};
constexpr std::string_view kKindsV1[] = {"A1"};
constexpr std::string_view kKindsV2[] = {"A", "V", "D"};

std::span<const std::string_view> kinds_of(int nVol) {
  if (nVol == 0) return kKindsV0;
  if (nVol == 1) return kKindsV1;
  return kKindsV2;
}

}  // namespace

void assemble_output(Run& run, int lu, const std::string& filnam, const ScanResult& scan,
                     int ktest) {
  if (scan.nChns == 0)
    throw Stop::failure("*No channel found in the input file " + filnam + "; Stop");
  TextFile* input = run.units.file(lu);
  if (input == nullptr) throw Stop::failure("*Error reading input file " + filnam + "; Stop");
  // Only the channels that staged a kind take part in its column file: the film channels of a
  // volume 1 record have their pair files instead.
  for (std::string_view avd : kinds_of(scan.nVol)) {
    const StagedKind* kind = scan.find(avd);
    if (kind == nullptr) continue;
    write_cols(run, *input, filnam, avd, static_cast<int>(kind->staChn.size()), kind->staChn,
               kind->sections, kind->time, kind->nwidthValu, ktest);
  }
  mesag(run,
        fit("Headers for each channel are in file ChnNNNv" + std::to_string(scan.nVol) + ".hdr",
            kTextWidth),
        kScreenAndFile);
}

}  // namespace tabulex
