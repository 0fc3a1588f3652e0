#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "staging/staged_section.h"
#include "staging/time_column.h"

namespace tabulex {

// Sampling intervals of one kind may differ from the reference by at most this, in seconds.
inline constexpr float kDtTol = 0.001f;

// What the scan keeps of one kind of staged data ("V0", "A1", "A", "V" or "D") for its column
// file: the channels that staged it, in file order, where each one's section lies in the input
// (with its count), the largest count among them, the interval of the latest of them (with the
// time column it gives) and the widest value text.
struct StagedKind {
  std::string avd;
  std::vector<int> staChn;
  std::vector<StagedSection> sections;
  int npts = 0;
  TimeColumn time;
  int nwidthValu = 0;

  void add(int Chn, const StagedSection& section, const TimeColumn& interval, int width);
};

// The sampling interval of one kind of data (V0, acceleration, velocity, displacement) as the
// first channel that has it gives it; a later channel must agree within kDtTol.
struct DtReference {
  std::string_view stopMessage;
  bool set = false;
  float dt = 0.0f;

  // Takes the first interval as the reference; stops the run when a later one differs.
  void check(float interval);
};

// Everything the scan hands to the output assembly.
struct ScanResult {
  int nChns = 0;
  int nVol = 0;  // volume of the last channel read
  // The file was a volume 3 file and the spectra conversion did the whole job: nothing is left
  // to assemble.
  bool spectraConverted = false;
  // The reader wrote every output itself (a file of another program's format): nothing is left
  // to assemble.
  bool assembled = false;
  std::vector<StagedKind> kinds;

  StagedKind& kind(std::string_view avd);
  const StagedKind* find(std::string_view avd) const;
};

}  // namespace tabulex
