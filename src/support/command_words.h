#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace tabulex {

// What a word or flag of the command line asks for.
enum class CommandWordId {
  overwrite,
  ktest,
  spectra,
  measures,
  plot,
  rotd,
  rotdPair,
  fourier,
  outDir,
  jobs,
  force,
  shard,
  periods,
  dampings
};

// One word or flag of the command line. Words (no leading "-") are the single run's, in any
// letter case; the batch takes them too and hands them on to each record's single run. A word
// spelled with a closing "=" takes its value after it ("periods=0.1:10:50"). Flags are the
// batch's own, spelled exactly; a flag with a value takes it as the next argument, after "=" in
// its long form, or written right after its short form ("-j2", "-oDIR").
struct CommandWord {
  CommandWordId id;
  std::string_view spelling;   // "overwrite", "--out-dir"
  std::string_view shortFlag;  // "-o"; empty when there is none
  std::string_view value;      // what follows: "DIR", "N"; empty when nothing does
  std::string_view help;
};

// The trace level is the digit in column 7 of its word ("ktest=2").
inline constexpr size_t kTraceDigitColumn = 6;

// Every word and flag, in the order the usage shows them.
inline constexpr std::array<CommandWord, 14> kCommandWords = {{
    {CommandWordId::overwrite, "overwrite", "", "", "replace an existing log file without asking"},
    {CommandWordId::ktest, "ktest", "", "=N",
     "trace level, the digit in column 7: 1 and up traces, 2 and up also asks before each "
     "channel, 3 and up also prints integer headers of volume 3"},
    {CommandWordId::spectra, "spectra", "", "",
     "also write the response spectra of the acceleration"},
    {CommandWordId::measures, "measures", "", "",
     "also write the table of measures, stem.measures.csv (a batch: also DIR/flatfile.csv)"},
    {CommandWordId::plot, "plot", "", "", "also write the record's page, stem.html"},
    {CommandWordId::rotd, "rotd", "", "",
     "also write the RotD50 and RotD100 spectra of the horizontal pair, stem.rotd.csv"},
    {CommandWordId::rotdPair, "rotd=", "", "A,B",
     "the same, of the pair of station channels A and B"},
    {CommandWordId::fourier, "fourier", "", "",
     "also write the Fourier amplitude spectra of the acceleration, stem.fas.csv"},
    {CommandWordId::periods, "periods=", "", "LIST",
     "periods of the spectra in seconds: FIRST:LAST:COUNT spaced in log, or P1,P2,..."},
    {CommandWordId::dampings, "dampings=", "", "LIST",
     "dampings of the spectra in percent of critical: D1,D2,..."},
    {CommandWordId::outDir, "--out-dir", "-o", "DIR",
     "convert many records, each into a folder of its own under DIR"},
    {CommandWordId::jobs, "--jobs", "-j", "N", "records converted at once, 1 to 1024"},
    {CommandWordId::force, "--force", "", "", "convert every record again, changed or not"},
    {CommandWordId::shard, "--shard", "", "K/N",
     "convert only the inputs at positions K, K+N, K+2N, ... of the sorted list"},
}};

// The word `arg` is, in any letter case: the whole word, a word spelled with a closing "=" and
// its value, or for the trace level "ktest" followed by anything (its digit stands in column 7).
// None for a flag or any other argument.
const CommandWord* find_word(std::string_view arg);

// A flag and the value written into the same argument ("--jobs=4" gives "4").
struct FlagMatch {
  const CommandWord* flag = nullptr;
  std::optional<std::string_view> attached;
};

// The flag `arg` is: its short or long spelling exactly, the long one, "=" and a value, or the
// short one with the value right after it ("-j2") for a flag that takes one. No flag for anything
// else ("-o=DIR" included).
FlagMatch find_flag(std::string_view arg);

}  // namespace tabulex
