#include "driver/model_columns.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "driver/scan_bookkeeping.h"
#include "staging/column_file.h"
#include "staging/time_column.h"
#include "support/kept_unit.h"
#include "support/mesag.h"
#include "support/open_output.h"
#include "support/stop.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

constexpr std::string_view kNaN = "NaN";

// Per kind: extension, label in the heading, gap before the label, word in the closing message;
// as the program's own column files have them.
struct ModelColumnKind {
  SectionKind kind;
  std::string_view extension;
  std::string_view label;
  std::string_view gap;
  std::string_view word;
};

constexpr ModelColumnKind kModelKinds[] = {
    {SectionKind::raw, ".vc0", "V0", " ", "V0   "},
    {SectionKind::uncorrected, ".ac1", "A1", "  ", "accel"},
    {SectionKind::acceleration, ".acc", " A", "   ", "accel"},
    {SectionKind::velocity, ".vel", " V", "   ", "veloc"},
    {SectionKind::displacement, ".dis", " D", "   ", "displ"},
};

const ModelColumnKind& model_kind(SectionKind kind) {
  for (const ModelColumnKind& k : kModelKinds) {
    if (k.kind == kind) return k;
  }
  return kModelKinds[0];
}

// The field's characters when they read, whole, as `value` itself in the plain notations every
// loader shares: digits, a point, an exponent written with E.
bool reads_as(std::string_view field, double value) {
  if (field.empty() || field.size() > 64) return false;
  for (char c : field) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'E' || c == 'e')) {
      return false;
    }
  }
  char text[65];
  std::memcpy(text, field.data(), field.size());
  text[field.size()] = '\0';
  char* end = nullptr;
  const double read = std::strtod(text, &end);
  return end == text + field.size() && read == value;
}

std::string shortest(double value) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  if (ec != std::errc()) return std::string(kNaN);
  return std::string(text, end);
}

// The time of row `r` as the program's own column files write it.
void put_time(std::string& line, const TimeColumn& time, size_t r) {
  if (time.decimals == kTimeDecimals) {
    line += time_field(static_cast<float>(r) * time.dt);
    return;
  }
  std::string field(time.width(), ' ');
  if (!put_units_text(time.units(static_cast<int64_t>(r)), time.decimals,
                      field.data() + field.size(), field.size())) {
    field.assign(time.width(), '*');
  }
  line += field;
}

}  // namespace

std::string column_value_text(const model::Section& section, size_t i) {
  if (i >= section.values.size() || std::isnan(section.values[i])) return std::string(kNaN);
  const double value = section.values[i];
  const size_t w = section.textWidth;
  if (w > 0 && (i + 1) * w <= section.texts.size()) {
    const std::string_view field = trimmed(std::string_view(section.texts).substr(i * w, w));
    if (reads_as(field, value)) return std::string(field);
  }
  return shortest(value);
}

bool write_model_columns(Run& run, const std::string& stem,
                         const std::vector<model::Channel>& channels, SectionKind kind) {
  std::vector<const model::Section*> sections;
  std::vector<int> staChn;
  for (const model::Channel& channel : channels) {
    if (const model::Section* s = channel.section(kind)) {
      sections.push_back(s);
      staChn.push_back(channel.staChn);
    }
  }
  if (sections.empty()) return false;
  const ModelColumnKind& k = model_kind(kind);
  const std::string name = stem + std::string(k.extension);
  const double dt = sections.front()->dt;
  for (const model::Section* s : sections) {
    if (std::fabs(s->dt - dt) > kDtTol) {
      throw Stop::failure("*Channels of unequal sampling intervals in " + name + "; Stop");
    }
  }

  // Every text first: the column is as wide as its widest value.
  size_t rows = 0;
  for (const model::Section* s : sections) rows = std::max(rows, s->values.size());
  std::vector<std::vector<std::string>> texts(sections.size());
  size_t width = kNaN.size();
  for (size_t c = 0; c < sections.size(); ++c) {
    texts[c].reserve(rows);
    for (size_t r = 0; r < rows; ++r) {
      texts[c].push_back(column_value_text(*sections[c], r));
      width = std::max(width, texts[c].back().size());
    }
  }

  const TimeColumn time = time_column(static_cast<float>(dt), "", 1.0f);
  const int lu = kept_unit(run, "column file");
  TextFile* out = open_output(run, lu, name);
  if (out == nullptr) throw Stop::failure("*Couldnt open column file " + name + "; Stop");
  run.writtenOutputs.push_back(name);
  std::string line = std::string(time.width() - kTimeWidth, ' ') + "    Time ";
  for (int chn : staChn) {
    line.append(k.gap).append(k.label).append("_ch").append(three_digits(chn));
  }
  bool written = out->write_line(line);
  for (size_t r = 0; r < rows && written; ++r) {
    line.clear();
    put_time(line, time, r);
    line += ' ';
    for (const auto& column : texts) {
      line.append(width + 1 - column[r].size(), ' ');
      line += column[r];
    }
    written = out->write_line(line);
  }
  if (!run.units.close(lu) || !written) {
    throw Stop::failure("*Error writing column file " + name + "; Stop");
  }
  mesag(run,
        "File " + name + " written with" + right(static_cast<long long>(sections.size()), 3) +
            " columns of " + std::string(k.word) + " data, and time in Col 1.",
        kScreenAndFile);
  return true;
}

}  // namespace tabulex
