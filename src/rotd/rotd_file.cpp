#include "rotd/rotd_file.h"

#include <charconv>

#include "rotd/horizontal_pair.h"
#include "rotd/rotd_spectra.h"

namespace tabulex::rotd {
namespace {

const model::Section& paired_acceleration(const model::Channel& channel) {
  if (const model::Section* s = channel.section(SectionKind::acceleration)) return *s;
  return *channel.section(SectionKind::uncorrected);
}

std::string number(double value) {
  char buffer[32];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7).ptr;
  return std::string(buffer, end);
}

}  // namespace

CsvText write_rotd_csv(const model::Record& record, const SpectrumGrid& grid,
                       const std::optional<std::array<int, 2>>& named) {
  CsvText out;
  out.name = record.stem + ".rotd.csv";
  const HorizontalPair pair = find_pair(record, named);
  if (!pair.error.empty()) {
    out.error = "*No RotD spectra of " + record.input + ": " + pair.error;
    return out;
  }
  const model::Section& a1 = paired_acceleration(*pair.first);
  const model::Section& a2 = paired_acceleration(*pair.second);
  const std::vector<RotdRow> rows =
      rotd_spectra(a1.values, a2.values, a1.dt, grid.periods, grid.dampings);
  out.text = "period,damping,rotd50_psa,rotd100_psa,rotd100_angle,gm_psa,rotd50_sd,rotd100_sd\n";
  for (const RotdRow& r : rows) {
    for (double v : {r.period, r.damping, r.rotd50_psa, r.rotd100_psa, r.rotd100_angle, r.gm_psa,
                     r.rotd50_sd}) {
      out.text += number(v);
      out.text += ',';
    }
    out.text += number(r.rotd100_sd);
    out.text += '\n';
  }
  return out;
}

}  // namespace tabulex::rotd
