#include "staging/column_file.h"

#include <algorithm>
#include <cstring>

#include "staging/chn_tmpfile.h"
#include "staging/decimal_field.h"
#include "staging/fixed_width.h"
#include "support/kept_unit.h"
#include "support/mesag.h"
#include "support/open_output.h"
#include "support/opnfil.h"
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

constexpr ColumnKind kColumnKinds[] = {
    {"V0", ".vc0", "V0", " ", "V0   "},  {"A1", ".ac1", "A1", "  ", "accel"},
    {"A", ".acc", " A", "   ", "accel"}, {"V", ".vel", " V", "   ", "veloc"},
    {"D", ".dis", " D", "   ", "displ"},
};

// Rows are assembled in the column file's write buffer in blocks of about this size, one channel
// at a time, so each temporary file is read in long runs and no value costs a call of its own.
constexpr size_t kBlockBytes = TextFile::kWriteChunk / 2;

// A row: the time, a blank, then per channel a blank and the value text, then LF.
struct RowLayout {
  size_t timeWidth;
  size_t width;   // of one value text
  size_t length;  // of the whole row with its LF

  RowLayout(size_t timeWidth, int nChns, size_t valueWidth)
      : timeWidth(timeWidth),
        width(valueWidth),
        length(timeWidth + 1 + static_cast<size_t>(nChns) * (1 + width) + 1) {}
  size_t column(int channel) const {
    return timeWidth + 1 + static_cast<size_t>(channel) * (1 + width);
  }
};

const ColumnKind& column_kind_of(std::string_view avd) {
  for (const auto& kind : kColumnKinds) {
    if (kind.avd == trim_right(avd)) return kind;
  }
  throw Stop::failure("*Unknown kind of data in write_cols: " + std::string(avd) + "; Stop");
}

// The time heading stays right-aligned over a widened time column.
std::string column_heading(const ColumnKind& kind, const std::vector<int>& staChn, int nChns,
                           size_t timeWidth) {
  std::string line = std::string(timeWidth - kTimeWidth, ' ') + "    Time ";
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

// Writes the time, the blank after it and the LF of `rows` rows from row `first` on.
// Each time is the exact decimal multiple of the interval's field; only an interval without
// one in a 3-decimal column takes the single-precision multiple of dt.
void fill_times(char* block, const RowLayout& layout, int first, int rows, const TimeColumn& time) {
  for (int r = 0; r < rows; ++r) {
    char* row = block + static_cast<size_t>(r) * layout.length;
    if (!time.exact()) {
      put_decimal_field<kTimeWidth>(static_cast<float>(first + r) * time.dt, row);
    } else {
      std::memset(row, ' ', layout.timeWidth);
      if (!put_units_text(time.units(first + r), time.decimals, row + layout.timeWidth,
                          layout.timeWidth)) {
        std::memset(row, '*', layout.timeWidth);
      }
    }
    row[layout.timeWidth] = ' ';
    row[layout.length - 1] = '\n';
  }
}

// Writes a value text after its blank: cut or blank-padded to the width, `w` (W when that is
// fixed at compile time, else 0).
template <size_t W>
void put_value(std::string_view value, size_t w, char* out) {
  out[0] = ' ';
  if (value.size() >= w) {
    std::memcpy(out + 1, value.data(), W != 0 ? W : w);
  } else {
    std::memcpy(out + 1, value.data(), value.size());
    std::memset(out + 1 + value.size(), ' ', w - value.size());
  }
}

// Copies the next value texts of one channel into the channel's column of `rows` rows that
// start at `column`. Returns the number of rows filled, fewer when the temporary file ends (or
// fails) first. Staged values are lines of one width, so they are taken a run at a time.
template <size_t W>
int fill_column(TextFile& channel, char* column, const RowLayout& layout, int rows) {
  const size_t w = W != 0 ? W : layout.width;
  int r = 0;
  while (r < rows) {
    std::string_view run;
    size_t length = 0;
    const size_t n = channel.read_equal_lines(static_cast<size_t>(rows - r), run, length);
    if (n == 0) {  // not a run of whole lines in the buffer: one line, as read_line gives it
      std::string_view value;
      if (channel.read_line(value) != ReadStatus::ok) return r;
      put_value<W>(value, w, column + static_cast<size_t>(r++) * layout.length);
      continue;
    }
    char* out = column + static_cast<size_t>(r) * layout.length;
    const char* value = run.data();
    if (length - 1 >= w) {  // the usual case: each value fills its column
      for (size_t k = 0; k < n; ++k, value += length, out += layout.length) {
        out[0] = ' ';
        std::memcpy(out + 1, value, W != 0 ? W : w);
      }
    } else {
      for (size_t k = 0; k < n; ++k, value += length, out += layout.length) {
        put_value<W>(std::string_view(value, length - 1), w, out);
      }
    }
    r += static_cast<int>(n);
  }
  return rows;
}

// Writes NaN right-justified in the value column of rows that a shorter channel has no value
// for, so that every row keeps one field per heading.
void fill_missing(char* column, const RowLayout& layout, int rows) {
  constexpr std::string_view kNan = "NaN";
  for (int r = 0; r < rows; ++r) {
    char* out = column + static_cast<size_t>(r) * layout.length;
    out[0] = ' ';
    std::memset(out + 1, ' ', layout.width);
    const size_t n = std::min(kNan.size(), layout.width);
    std::memcpy(out + 1 + layout.width - n, kNan.data(), n);
  }
}

// Writes rows `first` to `first` + `rows` - 1; channel c has values for its first counts[c]
// rows, NaN after them. The rows up to the first value missing from a temporary file, in row
// order, are written; such a missing value ends the run naming its temporary file and row.
// Returns false when the column file could not be written.
template <size_t W>
bool write_column_block(TextFile& out, const std::vector<TextFile*>& channels,
                        const std::vector<int>& counts, const RowLayout& layout, int first,
                        int rows, const TimeColumn& time) {
  char* block = out.write_space(static_cast<size_t>(rows) * layout.length);
  if (block == nullptr) return false;
  fill_times(block, layout, first, rows, time);
  int complete = rows;
  size_t shortChannel = 0;
  for (size_t c = 0; c < channels.size(); ++c) {
    char* column = block + layout.column(static_cast<int>(c));
    const int present = std::clamp(counts[c] - first, 0, rows);
    const int filled = fill_column<W>(*channels[c], column, layout, present);
    if (filled < present && filled < complete) {
      complete = filled;
      shortChannel = c;
    }
    fill_missing(column + static_cast<size_t>(present) * layout.length, layout, rows - present);
  }
  const bool written = out.commit(static_cast<size_t>(complete) * layout.length);
  if (complete < rows) {
    throw Stop::failure("*Temporary file " + channels[shortChannel]->path().string() +
                        " ended before row " + std::to_string(first + complete + 1) + "; Stop");
  }
  return written;
}

}  // namespace

void tell_short_channels(Run& run, const std::string& name, const std::vector<int>& staChn,
                         const std::vector<int>& counts, int longest) {
  for (size_t c = 0; c < counts.size(); ++c) {
    if (counts[c] >= longest) continue;
    mesag(run,
          "*Channel " + std::to_string(staChn[c]) + " has " + std::to_string(counts[c]) +
              " values, the longest " + std::to_string(longest) + ": its last rows are NaN in " +
              name,
          kScreenAndFile);
  }
}

std::string time_field(float seconds) {
  std::string text(kTimeWidth, ' ');
  put_decimal_field<kTimeWidth>(seconds, text.data());
  return text;
}

void write_cols(Run& run, std::string_view filnam, std::string_view avd, int nChns,
                const std::vector<int>& staChn, const std::vector<int>& counts,
                const TimeColumn& time, int nwidthValu, int ktest) {
  const int npts = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
  if (ktest > 0) {
    run.console.write_line(" >>In write_cols, avd,npts = " + std::string(avd) + " " +
                           std::to_string(npts));
  }
  const ColumnKind& kind = column_kind_of(avd);
  const std::string name = stem_before_dot(filnam) + std::string(kind.extension);
  const int luCol = kept_unit(run, "column file");
  TextFile* out = open_output(run, luCol, name);
  if (out == nullptr) throw Stop::failure("*Couldnt open column file " + name + "; Stop");
  run.writtenOutputs.push_back(name);
  bool written = out->write_line(column_heading(kind, staChn, nChns, time.width()));

  std::vector<TextFile*> channels = open_channel_files(run, kind.avd, nChns, staChn);
  const RowLayout layout(time.width(), nChns, static_cast<size_t>(nwidthValu));
  const int blockRows = static_cast<int>(std::max<size_t>(1, kBlockBytes / layout.length));
  with_fixed_width(layout.width, [&]<size_t W>() {
    for (int first = 0; first < npts && written; first += blockRows) {
      written = write_column_block<W>(*out, channels, counts, layout, first,
                                      std::min(blockRows, npts - first), time);
    }
  });
  for (int i = 0; i < nChns; ++i)
    run.units.close(kept_unit(run, "column position " + std::to_string(i + 1)));
  if (!run.units.close(luCol) || !written) {
    throw Stop::failure("*Error writing column file " + name + "; Stop");
  }
  tell_short_channels(run, name, staChn, counts, npts);
  mesag(run,
        "File " + name + " written with" + right(nChns, 3) + " columns of " +
            std::string(kind.word) + " data, and time in Col 1.",
        kScreenAndFile);
  if (ktest > 0) run.console.write_line(" <<Leaving write_cols");
}

}  // namespace tabulex
