#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tabulex {

// What a data section of a channel holds. Each kind has the text that record files, traces and
// column headings spell it with.
enum class SectionKind { raw, uncorrected, acceleration, velocity, displacement };

inline constexpr std::array<SectionKind, 5> kSectionKinds = {
    SectionKind::raw, SectionKind::uncorrected, SectionKind::acceleration, SectionKind::velocity,
    SectionKind::displacement};

// "V0", "A1", "A", "V", "D".
constexpr std::string_view section_text(SectionKind kind) {
  constexpr std::array<std::string_view, 5> kText = {"V0", "A1", "A", "V", "D"};
  return kText[static_cast<size_t>(kind)];
}

// The kind a text spells, trailing blanks ignored; none for any other text.
constexpr std::optional<SectionKind> section_kind(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  for (SectionKind kind : kSectionKinds) {
    if (section_text(kind) == text) return kind;
  }
  return std::nullopt;
}

// The response spectra a record has or that are computed for it.
enum class SpectrumKind { Sa, Sv, Sd, PSV, PSA };

inline constexpr std::array<SpectrumKind, 5> kSpectrumKinds = {
    SpectrumKind::Sa, SpectrumKind::Sv, SpectrumKind::Sd, SpectrumKind::PSV, SpectrumKind::PSA};

// "Sa", "Sv", "Sd", "PSV", "PSA": also the ending of the spectra file of that kind.
constexpr std::string_view spectrum_text(SpectrumKind kind) {
  constexpr std::array<std::string_view, 5> kText = {"Sa", "Sv", "Sd", "PSV", "PSA"};
  return kText[static_cast<size_t>(kind)];
}

constexpr std::optional<SpectrumKind> spectrum_kind(std::string_view text) {
  for (SpectrumKind kind : kSpectrumKinds) {
    if (spectrum_text(kind) == text) return kind;
  }
  return std::nullopt;
}

}  // namespace tabulex
