/*
 * Recognises a record's volume from its first line and hands out the matching layout; the section
 * functions then use that layout to find the count of values and the sampling interval in the
 * headers.
 */
#include "formats/volume_layout.h"

#include <string>

#include "formats/fields.h"
#include "support/case_conversion.h"

namespace tabulex {

namespace {

// First-line beginnings, tested in this order and each from column 1 only, so "corrected"
// never matches an "uncorrected" line.
struct VolumeName {
  std::string_view start;
  int nVol;
};
constexpr std::array<VolumeName, 4> kVolumeNames{{
    {"raw", 0},
    {"uncorrected", 1},
    {"corrected", 2},
    {"response", 3},
}};

}  // namespace

int volume_of(std::string_view firstLine) {
  std::string lower(firstLine.substr(0, kTextWidth));
  lower_case(lower);
  for (const VolumeName& name : kVolumeNames) {
    if (lower.starts_with(name.start)) return name.nVol;
  }
  return kUnknownVolume;
}

const VolumeLayout* layout_of(int nVol) {
  switch (nVol) {
    case 0:
      return &kVolume0;
    case 1:
      return &kVolume1;
    case 2:
      return &kVolume2;
    default:
      return nullptr;
  }
}

int section_npts(const DataSection& section, const std::array<int, kIhdrWords>& Ihdr) {
  int npts = Ihdr[section.nptsWord - 1];
  // Volume 1 takes word 33 and, when that is 0, word 28. A fallback of 0 means none and must not
  // become an index.
  if (npts == 0 && section.nptsFallbackWord > 0) npts = Ihdr[section.nptsFallbackWord - 1];
  return npts;
}

float section_dt(const DataSection& section, std::span<const float> Rhdr) {
  // For volumes 0 and 1 a word of 5.0 gives 5.0 / 1000 = 0.005 s.
  return Rhdr[section.dtWord - 1] / section.dtDivisor;
}

}  // namespace tabulex
