#include "report/record_units.h"

#include "support/data_kinds.h"

namespace tabulex::report {
namespace {

constexpr std::string_view kRaw = section_text(SectionKind::raw);
constexpr std::string_view kUncorrected = section_text(SectionKind::uncorrected);
constexpr std::string_view kAcceleration = section_text(SectionKind::acceleration);
constexpr std::string_view kVelocity = section_text(SectionKind::velocity);
constexpr std::string_view kDisplacement = section_text(SectionKind::displacement);

}  // namespace

std::string unit_of(std::string_view kind, std::string_view length) {
  if (kind == kRaw) return "counts";
  if (length.empty()) return {};
  const std::string l(length);
  const std::optional<SpectrumKind> spectrum = spectrum_kind(kind);
  if (kind == kAcceleration || kind == kUncorrected || spectrum == SpectrumKind::Sa ||
      spectrum == SpectrumKind::PSA) {
    return l + "/s\u00B2";
  }
  if (kind == kVelocity || spectrum == SpectrumKind::Sv || spectrum == SpectrumKind::PSV) {
    return l + "/s";
  }
  if (kind == kDisplacement || spectrum == SpectrumKind::Sd) return l;
  return {};
}

std::string_view film_kind(int volume) { return volume == 1 ? kUncorrected : kAcceleration; }

std::string quantity_of(std::string_view kind) {
  if (kind == kRaw) return "raw data";
  if (kind == kAcceleration || kind == kUncorrected) return "acceleration";
  if (kind == kVelocity) return "velocity";
  if (kind == kDisplacement) return "displacement";
  return std::string(kind);
}

std::string with_unit(std::string_view name, std::string_view unit) {
  if (unit.empty()) return std::string(name);
  return std::string(name) + " (" + std::string(unit) + ")";
}

}  // namespace tabulex::report
