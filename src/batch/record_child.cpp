#include "batch/record_child.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <tuple>

#include "batch/record_summary.h"
#include "batch/record_tables.h"
#include "rotd/horizontal_pair.h"
#include "rotd/pair_word.h"
#include "support/output_dir.h"

namespace tabulex {
namespace {

namespace fs = std::filesystem;

// Keeps every line the single run shows; answers no question (a batch has no one to ask).
class KeptConsole : public Console {
 public:
  void write_line(std::string_view text) override {
    lines_.push_back(partial_ + std::string(text));
    partial_.clear();
  }
  void write(std::string_view text) override { partial_ += text; }
  bool read_line(std::string&) override { return false; }

  std::vector<std::string> lines() const {
    std::vector<std::string> all = lines_;
    if (!partial_.empty()) all.push_back(partial_);
    return all;
  }

 private:
  std::vector<std::string> lines_;
  std::string partial_;
};

// The names in `dir`, sorted.
std::vector<std::string> sorted_names(const OutputDir& dir) {
  std::vector<std::string> names = dir.names();
  std::sort(names.begin(), names.end());
  return names;
}

// What the run's own tables tell the catalogue: the largest PGA of its measures, and the pair
// its RotD spectra were computed from.
void add_table_facts(const fs::path& dir, const model::Record& record,
                     const std::vector<std::string>& words, RecordSummary& summary) {
  std::string error;
  if (const fs::path measures = table_in(dir, ".measures.csv"); !measures.empty()) {
    if (auto table = read_csv_table(measures, error)) {
      std::tie(summary.pgaMax, summary.pgaChannel) = largest_pga(*table);
    }
  }
  if (!table_in(dir, ".rotd.csv").empty()) {
    // A `rotd=` that names no pair gave the table no pair either (the single run refuses it).
    const std::optional<std::array<int, 2>> named = rotd::pair_from_words(words, error);
    const rotd::HorizontalPair pair = rotd::find_pair(record, named);
    if (error.empty() && pair.first != nullptr && pair.second != nullptr) {
      summary.rotdChannels =
          std::to_string(pair.first->staChn) + " " + std::to_string(pair.second->staChn);
    }
  }
}

}  // namespace

std::string convert_into(const SingleRun& singleRun, const fs::path& dir,
                         const std::vector<std::string>& paths,
                         const std::vector<std::string>& words) {
  std::vector<std::string> args = {"tabulex"};
  args.insert(args.end(), paths.begin(), paths.end());
  args.push_back("overwrite");
  args.insert(args.end(), words.begin(), words.end());
  KeptConsole console;
  model::Record record;
  const ConversionResult run = singleRun(console, args, dir, &record);
  RecordSummary summary =
      summarize(run.status, run.finished, console.lines(), record, sorted_names(OutputDir(dir)));
  add_table_facts(dir, record, words, summary);
  return encode_summary(summary);
}

}  // namespace tabulex
