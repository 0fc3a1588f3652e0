#include "spectra/vol3_tabulex.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "formats/end_of_channel.h"
#include "spectra/damping_blocks.h"
#include "spectra/err_check.h"
#include "spectra/has_token.h"
#include "spectra/read_status.h"
#include "spectra/value_section.h"
#include "spectra/vol3_data.h"
#include "spectra/vol3_record.h"
#include "spectra/write_spectra_file.h"
#include "support/case_conversion.h"
#include "support/data_kinds.h"
#include "support/kept_unit.h"
#include "support/mesag.h"
#include "support/stop.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// Columns of each text header line shown by the trace at ktest 2.
constexpr size_t kTracedTextColumns = 78;
// Columns of the Fourier lead-in line shown by the trace.
constexpr size_t kTracedFourierColumns = 50;
constexpr std::string_view kFourier = "fourier";

int word(const Vol3Data& data, int number) { return data.headers.ihdr[size_t(number - 1)]; }
const std::string& text_line(const Vol3Data& data, int number) {
  return data.headers.txthdr[size_t(number - 1)];
}

// Reads the 30 text header lines, the first of them from `firstLine` when it holds one (it is
// then used up). False when the file ends within them (no channel there); otherwise the status
// of the read goes to err_check, after the trace at ktest 2.
bool read_text_header(Run& run, TextFile& in, std::optional<std::string>& firstLine, Vol3Data& data,
                      int iChn, int ktest) {
  int ioer = kIoerOk;
  for (std::string& line : data.headers.txthdr) line.assign(kTextWidth, ' ');
  for (std::string& line : data.headers.txthdr) {
    if (firstLine) {
      line = fit(*firstLine, kTextWidth);
      firstLine.reset();
      continue;
    }
    const ReadStatus status = read_text_line(in, line);
    if (status == ReadStatus::end_of_file) return false;
    if (status != ReadStatus::ok) {
      ioer = ioer_of(status);
      break;
    }
  }
  if (ktest >= 2) {
    run.console.write_line(" iChn=" + right(iChn, 2) + ", Txthdr lines 1-30:");
    for (int i = 0; i < kV3TextLines; ++i) {
      const std::string shown = data.headers.txthdr[size_t(i)].substr(0, kTracedTextColumns);
      run.console.write_line(right(i + 1, 3) + ":" + std::string(trim_right(shown)));
    }
  }
  err_check(run, ioer, 0, "v3file txt hdr read err, ioer", "stop");
  return true;
}

void trace_int_header(Run& run, const Vol3Data& data) {
  for (int first = 0; first < kV3IntWords; first += kIntsPerLine) {
    std::string line = " ";
    const int last = std::min(first + kIntsPerLine, kV3IntWords);
    for (int i = first; i < last; ++i) line += right(data.headers.ihdr[size_t(i)], kIntWidth);
    run.console.write_line(line);
  }
}

[[noreturn]] void too_many(Run& run, std::string_view what, int count, int limit) {
  mesag(run,
        "*Too many " + std::string(what) + " in v3file: " + std::to_string(count) + " (at most " +
            std::to_string(limit) + "); Stop",
        kScreenAndFile);
  throw Stop::silent_failure();
}

// Station channel number and counts from the integer header; the tables hold no more than 5
// dampings and 100 periods, and counts below 0 count as none.
void take_counts(Run& run, Vol3Data& data, int iChn, int ktest) {
  data.staChn[size_t(iChn - 1)] = word(data, kV3WordStaChn);
  const int nPrds = word(data, kV3WordPrds);
  const int nDamps = word(data, kV3WordDamps);
  if (ktest >= 2) {
    run.console.write_line(
        " staChn,nPrds,nDamps = Ihdr(3,68,69) =" + right(word(data, kV3WordStaChn), 4) +
        right(nPrds, 4) + right(nDamps, 4));
  }
  if (nDamps > kV3MaxDamps) too_many(run, "dampings", nDamps, kV3MaxDamps);
  if (nPrds > kV3MaxPrds) too_many(run, "periods", nPrds, kV3MaxPrds);
  data.nDamps = std::max(nDamps, 0);
  data.nPrds = std::max(nPrds, 0);
}

// The first `count` columns of a text header line (none when negative, at most 80).
std::string leading(const std::string& line, long long count) {
  const long long width = static_cast<long long>(kTextWidth);
  return line.substr(0, size_t(std::clamp<long long>(count, 0, width)));
}

void show_text_lines(Run& run, const Vol3Data& data, int iChn) {
  if (iChn == 1) {
    mesag(run, leading(text_line(data, kV3LineShownByWord29), word(data, kV3WordLine4Shown)),
          kScreenAndFile);
    mesag(run,
          leading(text_line(data, kV3LineShownByWord30),
                  static_cast<long long>(word(data, kV3WordLine8Shown)) + 4) +
              leading(text_line(data, kV3LineShownAfter8), kV3Line6Shown),
          kScreenAndFile);
  }
  mesag(run, text_line(data, kV3LineEveryChannel), kScreenAndFile);
}

// Up to five lead-in lines, up to the first that names "fourier" as a word; the Fourier
// spectra follow when the last line read holds "fourier" anywhere.
void read_fourier(Run& run, TextFile& in, Vol3Data& data, int iChn, int ktest) {
  for (int i = 0; i < kV3FourierLeadIn; ++i) {
    if (read_text_line(in, data.buffer) != ReadStatus::ok) {
      // Nothing more to read; the next read of the channel reports the end.
      data.buffer.assign(kTextWidth, ' ');
      break;
    }
    lower_case(data.buffer);
    if (has_token(kFourier, data.buffer)) break;
  }
  if (ktest >= 1) {
    run.console.write_line(
        "Fourier string=" +
        std::string(trim_right(std::string_view(data.buffer).substr(0, kTracedFourierColumns))));
  }
  if (data.buffer.find(kFourier) != std::string::npos) {
    err_check(run, skip_lines(in, kV3FourierLines), 0, "Err reading FS, ioer", "stop");
  } else if (iChn == 1) {
    mesag(run, "No Fourier spectra in V3 file", kScreenAndFile);
  }
}

// The end of the channel: on the last damping line read, or on the line after it.
void check_end_marker(TextFile& in, const Vol3Data& data) {
  if (data.buffer.find(kEndFlag) != std::string::npos) return;
  if (!read_end_flag(in).value_or(false)) throw Stop::failure("Err: End-of-chn not found");
}

// Reads one channel block and writes its header file. False when the file ended before it.
bool read_channel(Run& run, TextFile& in, std::optional<std::string>& firstLine, Vol3Data& data,
                  int iChn, int ktest, ValueSink* sink) {
  if (!read_text_header(run, in, firstLine, data, iChn, ktest)) return false;
  V3Headers& headers = data.headers;
  // The lines are kept only for a sink.
  const bool keep = sink != nullptr;
  Vol3Lines lines;
  err_check(run,
            ioer_of(read_int_list(in, kV3IntWords, headers.ihdr.data(),
                                  keep ? &lines.intLines : nullptr)),
            0, "v3file Ihdr read err, ioer", "stop");
  if (ktest >= 3) trace_int_header(run, data);
  take_counts(run, data, iChn, ktest);
  err_check(run,
            ioer_of(read_real_list(in, kV3RealWords, headers.rhdr.data(),
                                   keep ? &lines.realLines : nullptr)),
            0, "v3file Rhdr read err, ioer", "stop");
  show_text_lines(run, data, iChn);
  std::vector<std::string>& dampingLines = lines.dampings;
  std::vector<std::string>& periodLines = lines.periods;
  err_check(run,
            ioer_of(read_real_list(in, data.nDamps, data.dampings.data(),
                                   keep ? &dampingLines : nullptr)),
            0, "Err reading dampings, ioer", "stop");
  err_check(
      run,
      ioer_of(read_real_list(in, data.nPrds, data.periods.data(), keep ? &periodLines : nullptr)),
      0, "Err reading Prds, ioer", "stop");
  read_fourier(run, in, data, iChn, ktest);
  read_damping_blocks(run, in, data, iChn, ktest);
  if (sink != nullptr) tell_vol3_channel(*sink, data, iChn, lines);
  write_vol3_header(run, kept_unit(run, "volume 3 header file"), headers);
  check_end_marker(in, data);
  return true;
}

void write_spectra_files(Run& run, const Vol3Data& data, std::string_view filnam, int ktest) {
  static constexpr std::array<std::pair<V3Section, std::string_view>, 4> kOrder = {
      {{kSa, spectrum_text(SpectrumKind::Sa)},
       {kSv, spectrum_text(SpectrumKind::Sv)},
       {kSd, spectrum_text(SpectrumKind::Sd)},
       {kPsv, spectrum_text(SpectrumKind::PSV)}}};
  for (const auto& [section, name] : kOrder) {
    if (!data.present[section]) continue;
    write_spectra_file(run, name, data.tables[section], data.nChns, data.nDamps, data.dampings,
                       data.nPrds, data.periods, data.staChn, filnam, ktest);
  }
}

}  // namespace

void vol3_tabulex(Run& run, TextFile& in, const std::optional<std::string>& firstLine,
                  std::string_view filnam, int ktest, ValueSink* sink) {
  if (ktest >= 1)
    run.console.write_line(">>In vol3_tabulex, file= " + std::string(trim_right(filnam)));
  std::optional<std::string> pending = firstLine;

  // Large tables: kept off the stack.
  auto data = std::make_unique<Vol3Data>();
  for (int iChn = 1; iChn <= kV3Channels; ++iChn) {
    if (!read_channel(run, in, pending, *data, iChn, ktest, sink)) break;
    data->nChns = iChn;
  }
  if (data->nChns != kV3Channels) {
    mesag(run, "*Error - Number of chns =/= 3; stop", kScreenAndFile);
    throw Stop::silent_failure();
  }
  write_spectra_files(run, *data, filnam, ktest);
  run.console.write_line("(Header files for each channel are in files ChnNNNv3.Hdr)");
}

}  // namespace tabulex
