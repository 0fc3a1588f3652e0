#include "spectra/vol3_record.h"

#include <array>

#include "formats/fields.h"
#include "formats/value_field.h"

namespace tabulex {
namespace {

// The volume a channel of a volume 3 file has in the record.
constexpr int kV3Volume = 3;
// The kept sections by V3Section and the kind each spectrum is.
constexpr std::array<SpectrumKind, kV3KeptSections> kKinds = {SpectrumKind::Sd, SpectrumKind::Sv,
                                                              SpectrumKind::Sa, SpectrumKind::PSV};

// The first `count` real fields of the lines, 8 to a line, as doubles.
std::vector<double> numbers_of(const std::vector<std::string>& lines, int count) {
  std::vector<double> numbers;
  for (int i = 0; i < count; ++i) {
    const size_t line = static_cast<size_t>(i / kRealsPerLine);
    double value = 0;
    if (line < lines.size()) {
      read_real_field(field_at(lines[line], static_cast<size_t>(i % kRealsPerLine), kRealWidth),
                      value);
    }
    numbers.push_back(value);
  }
  return numbers;
}

}  // namespace

void tell_vol3_channel(ValueSink& sink, const Vol3Data& data, int iChn, const Vol3Lines& lines) {
  sink.channel({data.staChn[static_cast<size_t>(iChn - 1)], kV3Volume, false});
  const V3Headers& h = data.headers;
  sink.headers({h.txthdr, lines.intLines, h.ihdr, lines.realLines, h.rhdr});
  const std::vector<double> periods = numbers_of(lines.periods, data.nPrds);
  const std::vector<double> dampings = numbers_of(lines.dampings, data.nDamps);
  std::vector<double> values;
  for (int s = 0; s < kV3KeptSections; ++s) {
    if (!data.present[static_cast<size_t>(s)]) continue;
    values.clear();
    for (int d = 0; d < data.nDamps; ++d) {
      for (int p = 0; p < data.nPrds; ++p) {
        double value = 0;
        read_value_field(data.tables[static_cast<size_t>(s)].at(iChn - 1, d, p), kImpliedDecimals,
                         &value);
        values.push_back(value);
      }
    }
    sink.spectrum({kKinds[static_cast<size_t>(s)], periods, dampings, values});
  }
}

}  // namespace tabulex
