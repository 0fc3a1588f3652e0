#include "driver/channel_scan.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "driver/header_file.h"
#include "formats/fields.h"
#include "formats/volume_layout.h"
#include "spectra/vol3_tabulex.h"
#include "staging/pair_file.h"
#include "staging/parse_format.h"
#include "staging/staged_section.h"
#include "support/mesag.h"
#include "support/nerrmsg.h"
#include "support/stop.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// Station channel numbers name files in three digits.
constexpr int kMaxStaChn = 999;
// The second log excerpt is followed by this many characters of its tail line.
constexpr size_t kExcerptTail = 17;

// The headers of the channel being read.
struct Channel {
  int nVol = 0;
  const VolumeLayout* layout = nullptr;
  std::vector<std::string> Txthdr;
  std::array<int, kIhdrWords> Ihdr{};
  std::vector<std::string> ihdrLines;  // kept only for a sink
  std::vector<std::string> rhdrLines;
  std::array<float, kRhdrMaxWords> Rhdr{};
  int Chn = 0;
  bool film = false;
  std::array<float, 3> sectionDt{};  // interval of each data section, in layout order
};

// The sampling-interval references, one per kind, in the order they are compared.
struct DtReferences {
  DtReference v0{"Err - V0 dt changd in file"};
  DtReference acc{"Err - Accel dt changd in file"};
  DtReference vel{"Err: Vel dt change in file"};
  DtReference dis{"Err: Dsp dt changd in file"};

  DtReference& of(std::string_view avd) {
    if (avd == "V0") return v0;
    if (avd == "V") return vel;
    if (avd == "D") return dis;
    return acc;
  }
};

bool wants_next_channel(Run& run, int ichn) {
  run.console.write(" ichn= " + std::to_string(ichn) + ", continue? ");
  std::string answer;
  bool answered = run.console.read_line(answer);
  if (!answered) run.console.write_line("");
  return answered && !answer.empty() && answer[0] == 'y';
}

TextFile& input(Run& run, int lu) { return *run.units.file(lu); }

// Reads text lines 2 to nTxt, the integer header and the real header of the channel.
void read_headers(Run& run, int lu, Channel& ch, bool keepLines) {
  const VolumeLayout& layout = *ch.layout;
  bool bad = false;
  std::string line;
  ch.Txthdr.resize(1);
  for (int i = 2; i <= layout.nTxt; ++i) {
    bad = read_text_line(input(run, lu), line) != ReadStatus::ok || bad;
    line.resize(kTextWidth, ' ');
    ch.Txthdr.push_back(line);
  }
  ch.Ihdr.fill(0);
  ch.ihdrLines.clear();
  bad = read_int_list(input(run, lu), kIhdrWords, ch.Ihdr.data(),
                      keepLines ? &ch.ihdrLines : nullptr) != ListStatus::ok ||
        bad;
  ch.rhdrLines.clear();
  ch.Rhdr.fill(0.0f);
  bad = read_real_list(input(run, lu), layout.nRhdr, ch.Rhdr.data(), &ch.rhdrLines) !=
            ListStatus::ok ||
        bad;
  ch.rhdrLines.resize(layout.nRhdrLines, std::string(kTextWidth, ' '));
  if (bad) nerrmsg(run, "Err: Bad header", kErrOrdinary);
}

std::string excerpt(const std::string& line, int count) {
  return count <= 0 ? std::string() : line.substr(0, std::min<size_t>(count, kTextWidth));
}

void log_header_lines(Run& run, const Channel& ch, int ichn) {
  const VolumeLayout& layout = *ch.layout;
  if (ichn == 1) {
    mesag(run, excerpt(ch.Txthdr[layout.siteLine - 1], ch.Ihdr[kWordExcerptN - 1]), kScreenAndFile);
    // An empty excerpt still leaves its tail line's 17 characters to show.
    mesag(run,
          excerpt(ch.Txthdr[layout.excerptLine - 1], ch.Ihdr[kWordExcerptM - 1] + 4) +
              ch.Txthdr[layout.excerptTailLine - 1].substr(0, kExcerptTail),
          kScreenAndFile);
  }
  mesag(run, ch.Txthdr[layout.channelLine - 1], kScreenAndFile);
}

std::string format_line_stop(int nVol, std::string_view avd) {
  if (nVol == 0) return "Err reading v0 format line";
  if (nVol == 1) return "Err reading v1 format line";
  if (avd == "A") return "Err reading v2 accel format line";
  if (avd == "V") return "Err reading v2 veloc format line";
  return "Err reading v2 displ format line";
}

// The text of the real header field holding the section's interval.
std::string_view dt_field(const Channel& ch, const DataSection& section) {
  const size_t word = static_cast<size_t>(section.dtWord - 1);
  return field_at(ch.rhdrLines[word / kRealsPerLine], word % kRealsPerLine, kRealWidth);
}

// The section's interval in seconds as a double, read again from its field's text: the float
// of the real header would carry its rounding into every time computed from it.
double section_dt_seconds(const Channel& ch, const DataSection& section) {
  double value = 0;
  read_real_field(dt_field(ch, section), value);
  return value / section.dtDivisor;
}

// Tells the sink of the channel just read and its headers.
void tell_channel(ValueSink& sink, const Channel& ch) {
  sink.channel({ch.Chn, ch.nVol, ch.film});
  sink.headers({ch.Txthdr, ch.ihdrLines, ch.Ihdr, ch.rhdrLines,
                std::span<const float>(ch.Rhdr.data(), static_cast<size_t>(ch.layout->nRhdr))});
}

// Stages one data section: its format line, then its values, which stay where they are in the
// input until the column assembly takes them.
void stage_section(Run& run, int lu, const Channel& ch, const DataSection& section, int npts,
                   float dt, ScanResult& result, int ktest, ValueSink* sink) {
  std::string formatLine;
  if (read_text_line(input(run, lu), formatLine) != ReadStatus::ok) {
    run.reading.line = input(run, lu).lines_read() + 1;
    throw Stop::failure(format_line_stop(ch.nVol, section.avd));
  }
  if (ch.film) formatLine = fit(kFilmFormatLine, kTextWidth);
  int nperline = 0;
  int nwidthValu = 0;
  std::string readFormt;
  std::string writeFormt;
  parse_format(run, formatLine, nperline, nwidthValu, readFormt, writeFormt, ktest);
  const SectionKind kind = section_kind(section.avd).value_or(SectionKind::acceleration);
  if (sink != nullptr) {
    sink->section({kind, section_dt_seconds(ch, section), static_cast<size_t>(std::max(npts, 0))});
  }
  ValueSink* valueSink = sink != nullptr && sink->wants_values(kind) ? sink : nullptr;
  const StagedSection staged =
      stage_section_values(run, section.avd, lu, npts, nperline, ch.Chn, readFormt, writeFormt,
                           ktest, implied_decimals(formatLine), valueSink);
  // A value written again in a wider form widens its column.
  nwidthValu = std::max(nwidthValu, staged.widest);
  if (sink != nullptr) sink->section_end();
  result.kind(section.avd)
      .add(ch.Chn, staged, time_column(dt, dt_field(ch, section), section.dtDivisor), nwidthValu);
}

// Reads the data of the channel: its sections, or its film pairs; then the end-of-channel line.
void read_data(Run& run, int lu, const std::string& filnam, Channel& ch, ScanResult& result,
               int ktest, ValueSink* sink) {
  const VolumeLayout& layout = *ch.layout;
  std::array<int, 3> counts{};
  for (int s = 0; s < layout.nSections; ++s) {
    const DataSection& section = layout.sections[s];
    int npts = section_npts(section, ch.Ihdr);
    float dt = section_dt(section, ch.Rhdr);
    counts[s] = npts;
    ch.sectionDt[s] = dt;
    if (npts < 0) nerrmsg(run, "*Negative number of values in header; Stop", kErrFatal);
    if (ch.nVol == 1 && ch.film) {
      write_vol1_pairs(run, lu, filnam, npts, ch.Chn, ktest, sink);
    } else {
      stage_section(run, lu, ch, section, npts, dt, result, ktest, sink);
    }
  }
  if (ch.nVol == 2 && ktest > 0) {
    run.console.write_line(" No. of accel,veloc,displ pts read=" + right(counts[0], 7) +
                           right(counts[1], 7) + right(counts[2], 7));
  }
}

// A volume 3 file goes to the spectra conversion on the same open input: met at the first
// channel, the conversion reads on after the line just read; at a later one, from the first line
// of the file again.
void convert_spectra(Run& run, int lu, const std::string& filnam, const std::string& firstLine,
                     int ichn, int ktest, ValueSink* sink) {
  TextFile& in = input(run, lu);
  if (ichn == 1) return vol3_tabulex(run, in, firstLine, filnam, ktest, sink);
  if (!in.rewind()) throw Stop::failure("*Error reading input file " + filnam + "; Stop");
  vol3_tabulex(run, in, std::nullopt, filnam, ktest, sink);
}

}  // namespace

ScanResult channel_scan(Run& run, int lu, const std::string& filnam, int ktest, ValueSink* sink) {
  ScanResult result;
  DtReferences refs;
  int firstVolume = -1;
  Channel ch;
  for (int ichn = 1;; ++ichn) {
    if (ktest >= 2 && !wants_next_channel(run, ichn)) throw Stop::silent_failure();
    run.reading.channel = 0;
    std::string firstLine;
    ReadStatus status = read_text_line(input(run, lu), firstLine);
    if (status == ReadStatus::end_of_file) break;
    if (status == ReadStatus::error) {
      throw Stop::failure("*Error reading input file " + filnam + "; Stop");
    }
    if (ichn > kMaxChannels) throw Stop::failure("More that 50 chns - stop");

    ch.nVol = volume_of(firstLine);
    if (ch.nVol == kSpectraVolume) {
      convert_spectra(run, lu, filnam, firstLine, ichn, ktest, sink);
      result.spectraConverted = true;
      return result;
    }
    ch.layout = layout_of(ch.nVol);
    if (ch.layout == nullptr) nerrmsg(run, "Err: File not a v1,2,3 TRELMO file; Stop", kErrFatal);
    if (ichn == 1) firstVolume = ch.nVol;
    if (ch.nVol != firstVolume) nerrmsg(run, "Error: Vol change within file", kErrOrdinary);

    read_headers(run, lu, ch, sink != nullptr);
    ch.Txthdr[0] = firstLine;
    ch.Chn = ch.Ihdr[kWordChn - 1];
    run.reading.channel = ch.Chn;
    ch.film = ch.Ihdr[kWordFilm - 1] == kFilmRecord;
    if (ch.Chn < 0 || ch.Chn > kMaxStaChn) {
      nerrmsg(run,
              "*Station channel number out of range 0-999: " + std::to_string(ch.Chn) + "; Stop",
              kErrFatal);
    }
    if (ktest > 0) {
      run.console.write_line(" nVol,Chn,film= " + std::to_string(ch.nVol) + " " +
                             std::to_string(ch.Chn) + " " + (ch.film ? "T" : "F"));
    }
    if (sink != nullptr) tell_channel(*sink, ch);
    log_header_lines(run, ch, ichn);
    write_hdr_file(run, ch.Chn, ch.Txthdr, ch.Ihdr, ch.rhdrLines, ch.layout->nTxt,
                   ch.layout->nRhdrLines, ch.nVol, ktest);
    read_data(run, lu, filnam, ch, result, ktest, sink);
    if (!check_endflag(run, lu)) {
      nerrmsg(run, "Err: End-of-Chn flag not found", kErrOrdinary);
    }
    for (int s = 0; s < ch.layout->nSections; ++s) {
      refs.of(ch.layout->sections[s].avd).check(ch.sectionDt[s]);
    }
    result.nChns = ichn;
    result.nVol = ch.nVol;
  }
  return result;
}

}  // namespace tabulex
