#include "staging/column_file.h"

#include <cstdio>

#include "staging/chn_tmpfile.h"
#include "support/file_opening.h"
#include "support/kept_unit.h"
#include "support/messages.h"
#include "support/stop.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// Per kind: extension, label in the heading, gap before the label, word in the closing message.
struct ColumnKind {
  std::string_view avd;
  std::string_view extension;
  std::string_view label;
  std::string_view gap;
  std::string_view word;
};

constexpr ColumnKind kKinds[] = {
    {"V0", ".vc0", "V0", " ", "V0   "},     {"A1", ".ac1", "A1", "  ", "accel"},
    {"A", ".acc", " A", "   ", "accel"},    {"V", ".vel", " V", "   ", "veloc"},
    {"D", ".dis", " D", "   ", "displ"},
};

// The time column is 8 characters with 3 decimals.
constexpr size_t kTimeWidth = 8;

const ColumnKind& kind_of(std::string_view avd) {
  for (const auto& kind : kKinds) {
    if (kind.avd == trim_right(avd)) return kind;
  }
  throw Stop::failure("*Unknown kind of data in write_cols: " + std::string(avd) + "; Stop");
}

std::string heading(const ColumnKind& kind, const std::vector<int>& staChn, int nChns) {
  std::string line = "    Time ";
  for (int i = 0; i < nChns; ++i) {
    line += kind.gap;
    line += kind.label;
    line += "_ch";
    line += three_digits(staChn[i]);
  }
  return line;
}

// Opens the temporary file of every channel position; each position keeps its own unit.
std::vector<TextFile*> open_channel_files(Run& run, std::string_view avd, int nChns,
                                          const std::vector<int>& staChn) {
  std::vector<TextFile*> files;
  for (int i = 0; i < nChns; ++i) {
    int lu = kept_unit(run, "column position " + std::to_string(i + 1));
    int opnErr = 0;
    opnfil(run, lu, chn_tmpfile_name(avd, staChn[i]), "input", kKontrlInput, opnErr);
    if (opnErr != kOpenOk) throw Stop::failure("Couldnt open input chn-column file");
    files.push_back(run.units.file(lu));
  }
  return files;
}

}  // namespace

std::string time_field(float seconds) {
  char text[64];
  int n = std::snprintf(text, sizeof text, "%8.3f", static_cast<double>(seconds));
  if (n < 0 || static_cast<size_t>(n) > kTimeWidth) return std::string(kTimeWidth, '*');
  return std::string(text, n);
}

void write_cols(Run& run, std::string_view filnam, std::string_view avd, int nChns,
                const std::vector<int>& staChn, int npts, float dt, int nwidthValu, int ktest) {
  if (ktest > 0) {
    run.console.write_line(" >>In write_cols, avd,npts = " + std::string(avd) + " " +
                           std::to_string(npts));
  }
  const ColumnKind& kind = kind_of(avd);
  const std::string name = stem_before_dot(filnam) + std::string(kind.extension);
  const int luCol = kept_unit(run, "column file");
  int opnErr = 0;
  opnfil(run, luCol, name, "output", kKontrlReplace, opnErr);
  if (opnErr != kOpenOk) throw Stop::failure("*Couldnt open column file " + name + "; Stop");
  run.writtenOutputs.push_back(name);
  TextFile& out = *run.units.file(luCol);
  bool written = out.write_line(heading(kind, staChn, nChns));

  std::vector<TextFile*> channels = open_channel_files(run, kind.avd, nChns, staChn);
  std::string row;
  std::string value;
  const size_t width = static_cast<size_t>(nwidthValu);
  for (int k = 0; k < npts && written; ++k) {
    row = time_field(static_cast<float>(k) * dt);
    row += ' ';
    for (TextFile* channel : channels) {
      if (channel->read_line(value) != ReadStatus::ok) {
        throw Stop::failure("*Temporary file " + channel->path().string() +
                            " ended before row " + std::to_string(k + 1) + "; Stop");
      }
      value.resize(width, ' ');
      row += ' ';
      row += value;
    }
    written = out.write_line(row);
  }
  for (int i = 0; i < nChns; ++i) run.units.close(kept_unit(run, "column position " + std::to_string(i + 1)));
  if (!run.units.close(luCol) || !written) {
    throw Stop::failure("*Error writing column file " + name + "; Stop");
  }
  mesag(run,
        "File " + name + " written with" + right(nChns, 3) + " columns of " +
            std::string(kind.word) + " data, and time in Col 1.",
        kScreenAndFile);
  if (ktest > 0) run.console.write_line(" <<Leaving write_cols");
}

}  // namespace tabulex
