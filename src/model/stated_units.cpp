/*
 * Finds the units a channel's header states and brings the channel's values to cm. Two separate
 * searches read the header: one takes the stated text for display, the other a known length unit
 * that decides the factor, and they may settle on different lines. convert_to_cm applies the
 * factor to sections, film pairs and spectra, then records the outcome in unitsSaid, which also
 * marks the channel as done.
 */
#include "model/stated_units.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "support/text_util.h"

namespace tabulex::model {
namespace {

// Both keys are in lower case because they are looked up in lowered lines. The length needs the
// colon; the stated text does not.
constexpr std::string_view kUnitsWord = "units";
constexpr std::string_view kLengthKey = "units:";
constexpr std::array<std::string_view, 6> kLengths = {"cm", "mm", "m", "in", "ft", "g"};
// Centimetres in one of each length unit; "g" is no length and scales accelerations alone.
constexpr double kCmPerM = 100;
constexpr double kCmPerMm = 0.1;
constexpr double kCmPerIn = 2.54;
constexpr double kCmPerFt = 30.48;

// "cm", "g" and an empty length fall through to 1, which leaves the values as they are.
double length_factor(std::string_view length) {
  if (length == "m") return kCmPerM;
  if (length == "mm") return kCmPerMm;
  if (length == "in") return kCmPerIn;
  if (length == "ft") return kCmPerFt;
  return 1;
}

void scale(std::vector<double>& values, double factor) {
  if (factor == 1) return;
  for (double& v : values) v *= factor;
}

// The stated text: the first line with the word decides, even when nothing follows it.
std::string stated_text(const std::vector<std::string>& textHeader) {
  for (const std::string& line : textHeader) {
    const size_t at = lower(line).find(kUnitsWord);
    if (at == std::string::npos) continue;
    // The position comes from the lowered copy but cuts the original, so the stated text keeps its
    // case. "Units: cm, seconds --- x" gives "cm, seconds".
    std::string_view rest = std::string_view(line).substr(at + kUnitsWord.size());
    const size_t start = rest.find_first_not_of(" :=");
    if (start == std::string_view::npos) return {};
    rest = rest.substr(start);
    return std::string(trimmed(rest.substr(0, rest.find("---"))));
  }
  return {};
}

// The length unit named on one line, or empty.
std::string length_on(std::string_view line) {
  const std::string text = lower(line);
  const size_t key = text.find(kLengthKey);
  if (key == std::string::npos) return {};
  const size_t begin = text.find_first_not_of(' ', key + kLengthKey.size());
  if (begin == std::string::npos) return {};
  const size_t end = text.find_first_of(" ,;", begin);
  // The word has to match a known unit whole: "units: cm, seconds" gives "cm", while "units:
  // cm/s2" gives the word "cm/s2" and so no length.
  const std::string word = text.substr(begin, end == std::string::npos ? end : end - begin);
  for (std::string_view length : kLengths) {
    if (word == length) return word;
  }
  return {};
}

}  // namespace

StatedUnits parse_stated_units(const std::vector<std::string>& textHeader) {
  StatedUnits units;
  units.stated = stated_text(textHeader);
  // Unlike the stated text, a line with the key but no known unit does not end this search; later
  // lines are still tried.
  for (const std::string& line : textHeader) {
    units.length = length_on(line);
    if (!units.length.empty()) break;
  }
  return units;
}

// A length in "g" scales accelerations and leaves velocity and displacement alone, whereas a true
// length scales every kind but raw: with "in", 2 becomes 5.08.
double cm_factor(std::string_view length, SectionKind kind) {
  if (kind == SectionKind::raw) return 1;  // counts have no unit to convert
  const bool acceleration = kind == SectionKind::acceleration || kind == SectionKind::uncorrected;
  if (length == "g") return acceleration ? kGravityCmPerS2 : 1;
  return length_factor(length);
}

// Sa and PSA count as accelerations and the other spectra as velocities, which matters for "g"
// alone.
double cm_factor(std::string_view length, SpectrumKind kind) {
  const bool acceleration = kind == SpectrumKind::Sa || kind == SpectrumKind::PSA;
  return cm_factor(length, acceleration ? SectionKind::acceleration : SectionKind::velocity);
}

// Units already set on the channel win; the header is parsed when both of their fields are empty.
StatedUnits units_of(const Channel& channel) {
  if (!channel.units.stated.empty() || !channel.units.length.empty()) return channel.units;
  return parse_stated_units(channel.textHeader);
}

// Each branch below leaves unitsSaid non-empty, so a second call returns at once. Without that
// mark, 1 m would become 100 and then 10000.
void convert_to_cm(Channel& channel) {
  if (!channel.unitsSaid.empty()) return;  // brought to cm already
  StatedUnits units = units_of(channel);
  const std::string length = units.length;
  for (Section& section : channel.sections) {
    scale(section.values, cm_factor(length, section.kind));
  }
  // Film pairs carry no kind of their own and are scaled as accelerations, so "g" applies to them.
  scale(channel.pairs.values, cm_factor(length, SectionKind::acceleration));
  for (Spectrum& spectrum : channel.spectra) {
    for (std::vector<double>& row : spectrum.values) scale(row, cm_factor(length, spectrum.kind));
  }
  // Counts have no unit to convert: a channel of counts alone says what its header states.
  const bool countsAlone =
      !channel.sections.empty() && channel.pairs.values.empty() && channel.spectra.empty() &&
      std::all_of(channel.sections.begin(), channel.sections.end(),
                  [](const Section& section) { return section.kind == SectionKind::raw; });
  if (countsAlone && !units.stated.empty()) {
    channel.unitsSaid = units.stated;
  } else if (length == "g") {
    channel.unitsSaid = "g: converted to cm/s2";
  } else if (!length.empty() && length != "cm") {
    channel.unitsSaid = length + ": converted to cm";
  } else if (length.empty() && units.stated.empty()) {
    channel.unitsSaid = "cm (assumed)";
  } else {
    // Reached for values in cm already, and for a stated text in which no length was found; the
    // latter were scaled by 1.
    channel.unitsSaid = units.stated.empty() ? length : units.stated;
  }
  // A stated text without a known length keeps its empty length, so the unit is not passed off as
  // cm. A length that was found, "g" included, becomes "cm" to match the scaled values.
  if (length.empty() && units.stated.empty()) units.length = "cm";
  if (!length.empty()) units.length = "cm";
  channel.units = units;
}

}  // namespace tabulex::model
