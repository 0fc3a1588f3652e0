#include "driver/output_assembly.h"

#include <algorithm>
#include <span>
#include <vector>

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

// A record whose column files hold at least this much a kind has them filled at once; for a
// smaller one the threads cost more than they spare.
constexpr size_t kTogetherBytes = size_t{4} << 20;

size_t column_file_bytes(const StagedKind& kind) {
  size_t rows = 0;
  for (const StagedSection& section : kind.sections) {
    rows = std::max(rows, static_cast<size_t>(section.npts));
  }
  return rows * kind.staChn.size() * (static_cast<size_t>(kind.nwidthValu) + 1);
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
  std::vector<ColumnFilePlan> plans;
  bool large = true;
  for (std::string_view avd : kinds_of(scan.nVol)) {
    const StagedKind* kind = scan.find(avd);
    if (kind == nullptr) continue;
    plans.push_back(ColumnFilePlan{avd, static_cast<int>(kind->staChn.size()), kind->staChn,
                                   kind->sections, kind->time, kind->nwidthValu});
    large = large && column_file_bytes(*kind) >= kTogetherBytes;
  }
  // The traces follow each file from its start to its end, so a traced run writes them in turn.
  if (plans.size() > 1 && large && ktest == 0) {
    write_cols_together(run, *input, filnam, plans);
  } else {
    for (const ColumnFilePlan& plan : plans) {
      write_cols(run, *input, filnam, plan.avd, plan.nChns, plan.staChn, plan.sections, plan.time,
                 plan.nwidthValu, ktest);
    }
  }
  mesag(run,
        fit("Headers for each channel are in file ChnNNNv" + std::to_string(scan.nVol) + ".hdr",
            kTextWidth),
        kScreenAndFile);
}

}  // namespace tabulex
