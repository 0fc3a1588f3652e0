#include "batch/record_child.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "batch/record_summary.h"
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
  const int status = singleRun(console, args, dir, &record);
  return encode_summary(summarize(status, console.lines(), record, sorted_names(OutputDir(dir))));
}

}  // namespace tabulex
