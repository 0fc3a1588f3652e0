#include "batch/batch_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "support/stop.h"

namespace tabulex {
namespace {

// More jobs than this is a typing error, not a machine.
constexpr int kMaxJobs = 1024;
// The trace level is the digit in column 7 of the word ("ktest=2"), as the single run reads it.
constexpr size_t kKtestDigitColumn = 6;

Stop usage(const std::string& message) { return Stop(message, kUsageStatus); }

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool is_out_dir_flag(const std::string& arg) {
  return arg == "-o" || arg == "--out-dir" || arg.rfind("--out-dir=", 0) == 0;
}

// A trace word: "ktest" alone or followed by a separator and its digit ("ktest=2", "KTEST:0").
bool is_ktest_word(const std::string& lowered) {
  return lowered.rfind("ktest", 0) == 0 &&
         (lowered.size() == 5 || !std::isalnum(static_cast<unsigned char>(lowered[5])));
}

bool is_option_word(const std::string& arg) {
  const std::string lowered = lower(arg);
  return lowered == "overwrite" || lowered == "spectra" || lowered == "measures" ||
         lowered == "plot" || is_ktest_word(lowered);
}

// A whole number from `low` to `high`, all of the text; none otherwise.
bool whole_number(const std::string& text, int low, int high, int& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty() && value >= low && value <= high;
}

void check_ktest(const std::string& word) {
  const std::string lowered = lower(word);
  const char digit = lowered.size() > kKtestDigitColumn ? lowered[kKtestDigitColumn] : ' ';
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
  if (slash == std::string::npos || !whole_number(text.substr(slash + 1), 1, 1 << 20, n) ||
      !whole_number(text.substr(0, slash), 1, n, k)) {
    throw usage("*Bad shard in --shard " + text + ": give K/N with K from 1 to N");
  }
  options.shard = k;
  options.shardCount = n;
}

void set_out_dir(const std::string& dir, BatchOptions& options) {
  if (dir.empty()) throw usage("*Missing output folder after -o");
  if (!options.outDir.empty()) throw usage("*Output folder given twice: " + dir);
  options.outDir = dir;
}

}  // namespace

bool is_batch_command(const std::vector<std::string>& args) {
  for (size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
    if (is_out_dir_flag(args[i])) return true;
  }
  return false;
}

BatchOptions read_batch_options(const std::vector<std::string>& args) {
  BatchOptions options;
  bool onlyInputs = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The option's value: the next argument, which must be there.
    auto value = [&](const char* missing) -> std::string {
      if (i + 1 >= args.size()) throw usage(missing);
      return args[++i];
    };
    if (onlyInputs) {
      options.inputs.push_back(arg);
    } else if (arg == "--") {
      onlyInputs = true;
    } else if (arg == "-o" || arg == "--out-dir") {
      set_out_dir(value("*Missing output folder after -o"), options);
    } else if (arg.rfind("--out-dir=", 0) == 0) {
      set_out_dir(arg.substr(10), options);
    } else if (arg == "-j" || arg == "--jobs") {
      read_jobs(value("*Missing number of jobs after -j"), options);
    } else if (arg.rfind("--jobs=", 0) == 0) {
      read_jobs(arg.substr(7), options);
    } else if (arg == "--force") {
      options.force = true;
    } else if (arg == "--shard") {
      read_shard(value("*Missing K/N after --shard"), options);
    } else if (arg.rfind("--shard=", 0) == 0) {
      read_shard(arg.substr(8), options);
    } else if (is_option_word(arg)) {
      if (is_ktest_word(lower(arg))) check_ktest(arg);
      if (lower(arg) != "overwrite") options.words.push_back(arg);
    } else {
      options.inputs.push_back(arg);
    }
  }
  if (options.inputs.empty()) {
    throw usage("*No input given to convert into " + options.outDir);
  }
  return options;
}

}  // namespace tabulex
