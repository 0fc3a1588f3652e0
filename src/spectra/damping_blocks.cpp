/*
 * Walks the damping blocks of one channel: a damping line, then the value lines of the kept
 * sections, then the tt sections, whose lines are passed over. The first damping line of channel 1
 * fixes which sections are present, and those flags steer the reading of the later blocks and
 * channels, so channel 1 must come first. The position in the file is shared by these steps: a
 * flag that did not match the file would shift the reads after it.
 */
#include "spectra/err_check.h"
#include "spectra/has_token.h"
#include "spectra/read_status.h"
#include "spectra/value_section.h"
#include "spectra/vol3_data.h"
#include "support/file_opening.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// Whole-word keywords of the sections, by V3Section.
constexpr std::array<std::string_view, kV3SectionCount> kKeywords = {"sd",   "sv",   "sa",  "pssv",
                                                                     "ttsd", "ttsv", "ttsa"};
// The PSV section is named also by this text anywhere on the line.
constexpr std::string_view kPseudo = "pseudo";
// Labels of the console lines that show the first values of each kept section.
constexpr std::array<std::string_view, kV3KeptSections> kShownLabels = {
    "Sd:", "Sv:", "Sa:", "Psv:"};
// Indexed from kTtSd, so the entry for section s is s - kTtSd.
constexpr std::array<std::string_view, 3> kTtErrors = {
    "Err reading ttSd, ioer", "Err reading ttSv, ioer", "Err reading ttSa, ioer"};
// Values of each kept section shown on the console per damping block.
constexpr int kShownValues = 4;
// Columns of the damping line shown by the trace.
constexpr size_t kTracedColumns = 60;

void trace_flags(Run& run, const PresenceFlags& present) {
  std::string line = " Have_Sd,Sv,Sa,Psv,ttSd,ttSa:";
  for (bool flag : present) line += flag ? "  T" : "  F";
  run.console.write_line(line);
}

void read_kept_sections(Run& run, TextFile& in, Vol3Data& data, int chn, int dmp) {
  int ioerSum = 0;
  for (int s = 0; s < kV3KeptSections; ++s) {
    SpectrumTable& table = data.tables[size_t(s)];
    if (data.present[size_t(s)]) ioerSum += read_value_section(in, table, chn, dmp);
    // The line is written for an absent section too: its entries are still blanks, so after
    // trimming only the label remains.
    std::string shown(kShownLabels[size_t(s)]);
    for (int k = 0; k < kShownValues; ++k) {
      shown += ' ';
      shown += table.at(chn, dmp, k);
    }
    run.console.write_line(trim_right(shown));
  }
  err_check(run, ioerSum, 0, "Err reading Sd,Sv,Sa,PSV", "stop");
}

void skip_tt_sections(Run& run, TextFile& in, const Vol3Data& data) {
  for (int s = kTtSd; s <= kTtSa; ++s) {
    if (!data.present[size_t(s)]) continue;
    err_check(run, skip_lines(in, kV3SectionLines), 0, kTtErrors[size_t(s - kTtSd)], "stop");
  }
}

}  // namespace

PresenceFlags presence_flags(std::string_view line) {
  PresenceFlags present{};
  for (int s = 0; s < kV3SectionCount; ++s)
    present[size_t(s)] = has_token(kKeywords[size_t(s)], line);
  // Found inside a longer word too: "pseudo-velocity" sets the flag although "-" does not delimit
  // a token.
  if (line.find(kPseudo) != std::string_view::npos) present[kPsv] = true;
  return present;
}

void read_damping_blocks(Run& run, TextFile& in, Vol3Data& data, int iChn, int ktest) {
  for (int nDmp = 1; nDmp <= data.nDamps; ++nDmp) {
    err_check(run, ioer_of(read_text_line(in, data.buffer)), 0, "Read err, damp line,ioer", "stop");
    if (ktest >= 1) {
      run.console.write_line(" nDmp=" + right(nDmp, 2) + ", string=" +
                             std::string(trim_right(data.buffer.substr(0, kTracedColumns))));
    }
    // Tested before any section is read, since no values follow this line. It stays in
    // data.buffer, where the caller looks for the end of the channel. A marker met at nDmp 3
    // reports 2 dampings.
    if (data.buffer.find(kV3EndMarker) != std::string::npos) {
      run.console.write_line(" Only" + right(nDmp - 1, 2) + " damping(s); skip to next chn");
      return;
    }
    lower_case(data.buffer);
    if (iChn == 1 && nDmp == 1) data.present = presence_flags(data.buffer);
    if (ktest >= 1) trace_flags(run, data.present);
    // Channel and damping count from 1 here but from 0 in the tables.
    read_kept_sections(run, in, data, iChn - 1, nDmp - 1);
    skip_tt_sections(run, in, data);
  }
}

}  // namespace tabulex
