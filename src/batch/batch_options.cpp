/*
 * Turns a batch's arguments into BatchOptions in one pass from left to right, trying each as a
 * flag, then as an option word, and taking what is left as an input. is_batch_command runs first,
 * on the full argument list, to choose the mode; read_batch_options gets the list without the
 * program name. A refused argument throws a Stop with the usage status, so half-read options are
 * never returned.
 */
#include "batch/batch_options.h"

#include <cctype>
#include <charconv>

#include "response/spectrum_grid.h"
#include "rotd/pair_word.h"
#include "support/command_words.h"
#include "support/stop.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// More jobs than this is a typing error, not a machine.
constexpr int kMaxJobs = 1024;

Stop usage(const std::string& message) { return Stop(message, kUsageStatus); }

// The word `arg` is, for the batch: a trace word only when "ktest" stands alone or a separator
// follows it ("ktest=2", "KTEST:0"), so that an input named "ktestdata.v2" stays an input.
const CommandWord* batch_word(const std::string& arg) {
  const CommandWord* word = find_word(arg);
  if (word == nullptr || word->id != CommandWordId::ktest) return word;
  const size_t after = word->spelling.size();
  // The cast keeps a byte above 127 in a file name from reaching isalnum as a negative number,
  // which is undefined.
  const bool separated =
      arg.size() == after || !std::isalnum(static_cast<unsigned char>(arg[after]));
  return separated ? word : nullptr;
}

// A whole number from `low` to `high`, all of the text; none otherwise.
bool whole_number(const std::string& text, int low, int high, int& value) {
  const char* end = text.data() + text.size();
  // from_chars takes no leading space or plus sign and stops at the first character that does not
  // fit: "4x" fails on ptr, an overflowing number on ec.
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty() && value >= low && value <= high;
}

// A level column that is absent, blank or 0 passes; 1 to 9 and everything else are refused with
// separate messages.
void check_ktest(const std::string& word) {
  const std::string lowered = lower(word);
  const char digit = lowered.size() > kTraceDigitColumn ? lowered[kTraceDigitColumn] : ' ';
  if (digit == ' ' || digit == '0') return;
  if (digit >= '1' && digit <= '9') {
    throw usage("*A trace level above 0 asks questions, which a batch cannot answer: " + word);
  }
  throw usage("*Bad trace level in option " + word + "; Stop");
}

void read_jobs(const std::string& text, BatchOptions& options) {
  if (!whole_number(text, 1, kMaxJobs, options.jobs)) {
    throw usage("*Bad number of jobs in -j " + text + ": give a whole number from 1 to " +
                std::to_string(kMaxJobs));
  }
}

void read_shard(const std::string& text, BatchOptions& options) {
  const size_t slash = text.find('/');
  int k = 0;
  int n = 0;
  // N is read first because it bounds K: "3/8" gives n = 8, then k = 3 within 1 to 8, while "9/8"
  // is refused.
  if (slash == std::string::npos || !whole_number(text.substr(slash + 1), 1, 1 << 20, n) ||
      !whole_number(text.substr(0, slash), 1, n, k)) {
    throw usage("*Bad shard in --shard " + text + ": give K/N with K from 1 to N");
  }
  options.shard = k;
  options.shardCount = n;
}

void set_out_dir(const std::string& dir, BatchOptions& options) {
  // An empty outDir marks a folder not yet given, so an empty name is refused before the next test
  // relies on that.
  if (dir.empty()) throw usage("*Missing output folder after -o");
  if (!options.outDir.empty()) throw usage("*Output folder given twice: " + dir);
  options.outDir = dir;
}

// What a flag's missing value is called in its message.
const char* missing_value(CommandWordId id) {
  switch (id) {
    case CommandWordId::outDir:
      return "*Missing output folder after -o";
    case CommandWordId::jobs:
      return "*Missing number of jobs after -j";
    default:
      return "*Missing K/N after --shard";
  }
}

void read_flag(CommandWordId id, const std::string& value, BatchOptions& options) {
  switch (id) {
    case CommandWordId::outDir:
      return set_out_dir(value, options);
    case CommandWordId::jobs:
      return read_jobs(value, options);
    case CommandWordId::shard:
      return read_shard(value, options);
    default:
      options.force = true;
  }
}

}  // namespace

// Past `--` the same text names an input, so the search stops there.
bool is_batch_command(const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
    const FlagMatch match = find_flag(args[i]);
    if (match.flag != nullptr && match.flag->id == CommandWordId::outDir) return true;
  }
  return false;
}

BatchOptions read_batch_options(const std::vector<std::string>& args) {
  BatchOptions options;
  bool onlyInputs = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const FlagMatch match = onlyInputs ? FlagMatch{} : find_flag(arg);
    const CommandWord* word = onlyInputs || match.flag ? nullptr : batch_word(arg);
    if (onlyInputs) {
      options.inputs.push_back(arg);
    } else if (arg == "--") {
      onlyInputs = true;
    } else if (match.flag != nullptr) {
      const CommandWordId id = match.flag->id;
      std::string value;
      if (match.attached) {
        value = *match.attached;
      } else if (!match.flag->value.empty()) {
        // The value is the next argument, which must be there.
        if (i + 1 >= args.size()) throw usage(missing_value(id));
        // Taken as it stands, even when it looks like a flag: `-o -j 4` names the folder `-j` and
        // leaves 4 as an input.
        value = args[++i];
      }
      read_flag(id, value, options);
    } else if (word != nullptr) {
      if (word->id == CommandWordId::ktest) check_ktest(arg);
      if (word->id != CommandWordId::overwrite) options.words.push_back(arg);
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw usage("*Unknown option " + arg + " (see tabulex --help)");
    } else {
      options.inputs.push_back(arg);
    }
  }
  std::string wordError;
  // The grid and the pair are read only for their errors, since single_file_main reads the same
  // words again for each record; a bad word thus ends the batch before its folder is made.
  grid_from_words(options.words, wordError);
  if (!wordError.empty()) throw usage(wordError);
  rotd::pair_from_words(options.words, wordError);
  if (!wordError.empty()) throw usage(wordError);
  if (options.inputs.empty()) {
    throw usage("*No input given to convert into " + options.outDir);
  }
  return options;
}

}  // namespace tabulex
