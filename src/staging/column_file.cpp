#include "staging/column_file.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "staging/decimal_field.h"
#include "staging/fixed_width.h"
#include "support/kept_unit.h"
#include "support/mesag.h"
#include "support/open_output.h"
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
// at a time, so each section is read in long runs and no value costs a call of its own.
constexpr size_t kBlockBytes = TextFile::kWriteChunk / 2;
// A column file of at least this many blocks of about this size is filled on a helper thread
// while the blocks before are written; a shorter one is not worth the thread.
constexpr size_t kOverlappedBlockBytes = 256 * 1024;
constexpr int kOverlappedBlocks = 4;
// The lines of a section are read ahead by this many: sections read side by side are more
// streams than the processor follows by itself.
constexpr size_t kPrefetchLines = 16;
// A mapped input's pages that a section's values have been taken from are given back in steps
// of about this size, so that the run's memory stays small however long the record.
constexpr size_t kReleaseStep = 16 * 1024;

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

// Where the assembly stands in one channel's section: the data line being taken, the next of
// its values, and how much of the input before it has been given back.
struct ChannelCursor {
  StagedLines lines;
  size_t fieldWidth;
  int perLine;
  StagedLine line{};
  int next = 0;         // of line's values
  size_t textAt = 0;    // in line.texts, of value `next`
  size_t released = 0;  // of the input's data

  ChannelCursor(std::string_view data, const StagedSection& section)
      : lines(data, section),
        fieldWidth(static_cast<size_t>(section.width)),
        perLine(section.nperline),
        released(section.offset) {}
};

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

// Copies the next values of one channel into the channel's column of `rows` rows that start at
// `column`. Returns the number of rows filled, fewer when the section ends first. The fields of
// a line that stand as they are go straight from the input.
template <size_t W>
int fill_column(ChannelCursor& channel, char* column, const RowLayout& layout, int rows) {
  const size_t w = W != 0 ? W : layout.width;
  int r = 0;
  while (r < rows) {
    if (channel.next == channel.line.nFields) {
      // Whole lines of fields as they stand, the usual case, are copied a run at a time.
      int lines = 0;
      const char* value = channel.fieldWidth == w
                              ? channel.lines.next_plain_lines((rows - r) / channel.perLine, lines)
                              : nullptr;
      if (value != nullptr) {
        // Held here: the compiler cannot tell that the row bytes written leave them alone.
        const int perLine = channel.perLine;
        const size_t stride = channel.lines.stride();
        const size_t rowLength = layout.length;
        const size_t skip = stride - static_cast<size_t>(perLine) * w;
        char* out = column + static_cast<size_t>(r) * rowLength;
        for (int l = 0; l < lines; ++l, value += skip) {
          __builtin_prefetch(value + kPrefetchLines * stride);
          for (int k = 0; k < perLine; ++k, value += w, out += rowLength) {
            out[0] = ' ';
            std::memcpy(out + 1, value, W != 0 ? W : w);
          }
        }
        r += lines * perLine;
        continue;
      }
      channel.line = channel.lines.next();
      channel.next = 0;
      channel.textAt = 0;
      if (channel.line.nFields == 0) return r;
    }
    const int take = std::min(rows - r, channel.line.nFields - channel.next);
    char* out = column + static_cast<size_t>(r) * layout.length;
    if (channel.line.fields != nullptr) {
      const size_t fw = channel.fieldWidth;
      const char* value = channel.line.fields + static_cast<size_t>(channel.next) * fw;
      if (fw == w) {  // the usual case: each value fills its column
        for (int k = 0; k < take; ++k, value += fw, out += layout.length) {
          out[0] = ' ';
          std::memcpy(out + 1, value, W != 0 ? W : w);
        }
      } else {
        for (int k = 0; k < take; ++k, value += fw, out += layout.length) {
          put_value<W>(std::string_view(value, fw), w, out);
        }
      }
    } else {
      const std::string_view texts = channel.line.texts;
      for (int k = 0; k < take; ++k, out += layout.length) {
        const size_t lf = texts.find('\n', channel.textAt);
        put_value<W>(texts.substr(channel.textAt, lf - channel.textAt), w, out);
        channel.textAt = lf + 1;
      }
    }
    channel.next += take;
    r += take;
  }
  return rows;
}

// Gives back the mapped input's pages that the channels' values have been taken from, all the
// channels due in one call.
void release_taken(const TextFile& input, std::vector<ChannelCursor>& channels) {
  static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  std::vector<std::pair<size_t, size_t>> due;
  for (ChannelCursor& channel : channels) {
    const size_t at = channel.lines.offset();
    if (at < channel.released + kReleaseStep) continue;
    due.emplace_back(channel.released, at);
    // Only whole pages are given back: the next stretch starts at the page the cursor is in, so
    // that page goes with it instead of staying for the rest of the run.
    channel.released = at / page * page;
  }
  if (!due.empty()) input.release(due);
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

// Fills rows `first` to `first` + `rows` - 1 in `block`; channel c has values for its first
// counts[c] rows, NaN after them.
template <size_t W>
void fill_block(char* block, const TextFile& input, std::vector<ChannelCursor>& channels,
                const std::vector<int>& counts, const RowLayout& layout, int first, int rows,
                const TimeColumn& time) {
  fill_times(block, layout, first, rows, time);
  for (size_t c = 0; c < channels.size(); ++c) {
    char* column = block + layout.column(static_cast<int>(c));
    const int present = std::clamp(counts[c] - first, 0, rows);
    // The scan has found every line of the section: it cannot end early.
    if (fill_column<W>(channels[c], column, layout, present) < present) {
      throw Stop::failure("*Internal error: a staged section ended early; Stop");
    }
    fill_missing(column + static_cast<size_t>(present) * layout.length, layout, rows - present);
  }
  release_taken(input, channels);
}

// Writes `nBlocks` blocks that `fill(b, buffer)` fills (returning their length) in turn: a
// helper thread fills each block while this one writes the blocks before it, through kSlots
// buffers of `blockBytes`, so the filling, with the input's page faults, and the writing
// overlap. Returns false when the file could not be written; a failure of the filling is
// passed on once the helper has stopped.
template <typename Fill>
bool write_overlapped(TextFile& out, int nBlocks, size_t blockBytes, Fill&& fill) {
  constexpr int kSlots = 2;
  std::unique_ptr<char[]> slots[kSlots];
  size_t sizes[kSlots] = {};
  for (auto& slot : slots) slot = std::make_unique_for_overwrite<char[]>(blockBytes);
  std::mutex mutex;
  std::condition_variable changed;
  int filled = 0;   // blocks filled so far
  int written = 0;  // blocks written so far
  bool stop = false;
  std::exception_ptr failure;
  std::thread helper([&] {
    try {
      for (int b = 0; b < nBlocks; ++b) {
        {
          std::unique_lock<std::mutex> lock(mutex);
          changed.wait(lock, [&] { return stop || b - written < kSlots; });
          if (stop) return;
        }
        sizes[b % kSlots] = fill(b, slots[b % kSlots].get());
        std::lock_guard<std::mutex> lock(mutex);
        filled = b + 1;
        changed.notify_all();
      }
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex);
      failure = std::current_exception();
      changed.notify_all();
    }
  });
  bool ok = true;
  for (int b = 0; b < nBlocks && ok; ++b) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait(lock, [&] { return filled > b || failure != nullptr; });
      if (filled <= b) break;
    }
    ok = out.write_direct(std::string_view(slots[b % kSlots].get(), sizes[b % kSlots]));
    std::lock_guard<std::mutex> lock(mutex);
    written = b + 1;
    changed.notify_all();
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    stop = true;
    changed.notify_all();
  }
  helper.join();
  if (failure != nullptr) std::rethrow_exception(failure);
  return ok;
}

// One column file from its opening to its closing.
struct ColumnFileWork {
  const ColumnFilePlan* plan = nullptr;
  const ColumnKind* kind = nullptr;
  std::string name;
  int lu = 0;
  TextFile* out = nullptr;
  std::vector<int> counts;
  int npts = 0;
  bool written = false;
  std::exception_ptr failure;  // of the filling
};

// Opens the column file of `plan` on the unit kept for `role` and writes its heading; ends the
// run when the file cannot be opened.
ColumnFileWork open_column_file(Run& run, std::string_view filnam, const ColumnFilePlan& plan,
                                const std::string& role) {
  ColumnFileWork work;
  work.plan = &plan;
  work.kind = &column_kind_of(plan.avd);
  for (const StagedSection& section : plan.sections) work.counts.push_back(section.npts);
  work.npts = work.counts.empty() ? 0 : *std::max_element(work.counts.begin(), work.counts.end());
  work.name = stem_before_dot(filnam) + std::string(work.kind->extension);
  work.lu = kept_unit(run, role);
  work.out = open_output(run, work.lu, work.name);
  if (work.out == nullptr) throw Stop::failure("*Couldnt open column file " + work.name + "; Stop");
  run.writtenOutputs.push_back(work.name);
  work.written =
      work.out->write_line(column_heading(*work.kind, plan.staChn, plan.nChns, plan.time.width()));
  return work;
}

// Writes the rows of an open column file. It touches nothing but that file and the input's
// pages, so that the files of one record can be filled at once. With `beside`, a long file is
// filled on a helper thread while this one writes it; files filled together overlap one
// another's filling and writing instead, for less processor time.
void fill_column_file(ColumnFileWork& work, const TextFile& input, bool beside) {
  const ColumnFilePlan& plan = *work.plan;
  std::vector<ChannelCursor> channels;
  for (int c = 0; c < plan.nChns; ++c) channels.emplace_back(input.data(), plan.sections[c]);
  const RowLayout layout(plan.time.width(), plan.nChns, static_cast<size_t>(plan.nwidthValu));
  TextFile& out = *work.out;
  const int npts = work.npts;
  bool& written = work.written;
  with_fixed_width(layout.width, [&]<size_t W>() {
    const int bigRows =
        static_cast<int>(std::max<size_t>(1, kOverlappedBlockBytes / layout.length));
    if (beside && written && npts >= kOverlappedBlocks * bigRows) {
      const int nBlocks = (npts - 1) / bigRows + 1;
      written = write_overlapped(
          out, nBlocks, static_cast<size_t>(bigRows) * layout.length, [&](int b, char* block) {
            const int first = b * bigRows;
            const int rows = std::min(bigRows, npts - first);
            fill_block<W>(block, input, channels, work.counts, layout, first, rows, plan.time);
            return static_cast<size_t>(rows) * layout.length;
          });
      return;
    }
    const int blockRows = static_cast<int>(std::max<size_t>(1, kBlockBytes / layout.length));
    for (int first = 0; first < npts && written; first += blockRows) {
      const int rows = std::min(blockRows, npts - first);
      char* block = out.write_space(static_cast<size_t>(rows) * layout.length);
      if (block == nullptr) {
        written = false;
        break;
      }
      fill_block<W>(block, input, channels, work.counts, layout, first, rows, plan.time);
      written = out.commit(static_cast<size_t>(rows) * layout.length);
    }
  });
}

void fill_keeping_failure(ColumnFileWork& work, const TextFile& input, bool beside) {
  try {
    fill_column_file(work, input, beside);
  } catch (...) {
    work.failure = std::current_exception();
  }
}

// Closes a filled column file and says so; a file that could not be written in full is
// removed and ends the run.
void finish_column_file(Run& run, ColumnFileWork& work) {
  if (!run.units.close(work.lu) || !work.written || work.failure != nullptr) {
    remove_unfinished_output(run, work.name);
    if (work.failure != nullptr) std::rethrow_exception(work.failure);
    throw Stop::failure("*Error writing column file " + work.name + "; Stop");
  }
  tell_short_channels(run, work.name, work.plan->staChn, work.counts, work.npts);
  mesag(run,
        "File " + work.name + " written with" + right(work.plan->nChns, 3) + " columns of " +
            std::string(work.kind->word) + " data, and time in Col 1.",
        kScreenAndFile);
}

// A column file filled beside one that failed before it: the run would have stopped before
// writing it, so it goes.
void drop_column_file(Run& run, const ColumnFileWork& work) {
  run.units.close(work.lu);
  remove_unfinished_output(run, work.name);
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

void write_cols(Run& run, TextFile& input, std::string_view filnam, std::string_view avd, int nChns,
                const std::vector<int>& staChn, const std::vector<StagedSection>& sections,
                const TimeColumn& time, int nwidthValu, int ktest) {
  const ColumnFilePlan plan{avd, nChns, staChn, sections, time, nwidthValu};
  if (ktest > 0) {
    int npts = 0;
    for (const StagedSection& section : sections) npts = std::max(npts, section.npts);
    run.console.write_line(" >>In write_cols, avd,npts = " + std::string(avd) + " " +
                           std::to_string(npts));
  }
  ColumnFileWork work = open_column_file(run, filnam, plan, "column file");
  fill_keeping_failure(work, input, true);
  finish_column_file(run, work);
  if (ktest > 0) run.console.write_line(" <<Leaving write_cols");
}

void write_cols_together(Run& run, const TextFile& input, std::string_view filnam,
                         std::span<const ColumnFilePlan> plans) {
  std::vector<ColumnFileWork> works;
  works.reserve(plans.size());
  std::exception_ptr openFailure;
  for (size_t k = 0; k < plans.size(); ++k) {
    const std::string role = k == 0 ? "column file" : "column file " + std::to_string(k + 1);
    try {
      works.push_back(open_column_file(run, filnam, plans[k], role));
    } catch (...) {
      // The files opened before this one are written all the same, as they would have been.
      openFailure = std::current_exception();
      break;
    }
  }
  {
    std::vector<std::thread> helpers;
    for (size_t k = 1; k < works.size(); ++k) {
      try {
        helpers.emplace_back(fill_keeping_failure, std::ref(works[k]), std::cref(input), false);
      } catch (const std::system_error&) {
        fill_keeping_failure(works[k], input, false);  // no thread to be had: filled here instead
      }
    }
    if (!works.empty()) fill_keeping_failure(works[0], input, false);
    for (std::thread& helper : helpers) helper.join();
  }
  for (size_t k = 0; k < works.size(); ++k) {
    try {
      finish_column_file(run, works[k]);
    } catch (...) {
      for (size_t later = k + 1; later < works.size(); ++later) drop_column_file(run, works[later]);
      throw;
    }
  }
  if (openFailure != nullptr) std::rethrow_exception(openFailure);
}

}  // namespace tabulex
