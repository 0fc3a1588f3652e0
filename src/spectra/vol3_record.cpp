#include "spectra/vol3_record.h"

#include <array>
#include <string_view>

#include "formats/fields.h"
#include "staging/value_field.h"
#include "support/data_kinds.h"

namespace tabulex {
namespace {

// The volume a channel of a volume 3 file has in the record.
constexpr int kV3Volume = 3;
// The kept sections by V3Section and the kind each spectrum is named by.
constexpr std::array<std::string_view, kV3KeptSections> kKinds = {
    spectrum_text(SpectrumKind::Sd), spectrum_text(SpectrumKind::Sv),
    spectrum_text(SpectrumKind::Sa), spectrum_text(SpectrumKind::PSV)};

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

void record_vol3_channel(Run& run, const Vol3Data& data, int iChn,
                         const std::vector<std::string>& dampingLines,
                         const std::vector<std::string>& periodLines) {
  if (run.record == nullptr) return;
  RecordData& record = *run.record;
  record.volume = kV3Volume;
  ChannelRecord channel;
  channel.staChn = data.staChn[static_cast<size_t>(iChn - 1)];
  channel.volume = kV3Volume;
  channel.textHeader.assign(data.headers.txthdr.begin(), data.headers.txthdr.end());
  const std::vector<double> periods = numbers_of(periodLines, data.nPrds);
  const std::vector<double> dampings = numbers_of(dampingLines, data.nDamps);
  for (int s = 0; s < kV3KeptSections; ++s) {
    if (!data.present[static_cast<size_t>(s)]) continue;
    SpectrumValues table{std::string(kKinds[static_cast<size_t>(s)]), periods, dampings, {}};
    for (int d = 0; d < data.nDamps; ++d) {
      std::vector<double>& row = table.values.emplace_back();
      for (int p = 0; p < data.nPrds; ++p) {
        double value = 0;
        read_value_field(data.tables[static_cast<size_t>(s)].at(iChn - 1, d, p), kImpliedDecimals,
                         &value);
        row.push_back(value);
      }
    }
    channel.spectra.push_back(std::move(table));
  }
  record.channels.push_back(std::move(channel));
}

}  // namespace tabulex
