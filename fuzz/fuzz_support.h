#pragma once

// Helpers shared by the fuzz targets: a property check that crashes the process on failure (so
// that libFuzzer and the replay record it), a scratch directory for whole runs, and a whole run
// of the program on one input.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/tabulex_main.h"
#include "support/console.h"
#include "support/run.h"
#include "test_support/documented_files.h"
#include "test_support/scripted_console.h"

namespace tabulex::fuzz {

// Ends the process with a report when a property does not hold.
inline void require(bool holds, std::string_view what) {
  if (holds) return;
  std::fprintf(stderr, "PROPERTY FAILED: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

inline std::string_view as_text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A directory of this process's own, removed when the process ends normally.
class ScratchArea {
 public:
  static const std::filesystem::path& path() {
    static ScratchArea area;
    return area.path_;
  }

 private:
  ScratchArea() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tabulex-fuzz-XXXXXX").string();
    require(mkdtemp(pattern.data()) != nullptr, "a scratch directory can be made");
    path_ = pattern;
  }
  ~ScratchArea() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path path_;
};

// Makes the emptied scratch directory current for the lifetime of the object, then goes back, so
// libFuzzer's own relative paths (corpus, artifacts) keep their meaning.
class InScratch {
 public:
  InScratch() : previous_(std::filesystem::current_path()) {
    const std::filesystem::path& dir = ScratchArea::path();
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      std::filesystem::remove_all(entry.path());
    }
    std::filesystem::current_path(dir);
  }
  ~InScratch() { std::filesystem::current_path(previous_); }
  InScratch(const InScratch&) = delete;
  InScratch& operator=(const InScratch&) = delete;

 private:
  std::filesystem::path previous_;
};

// Answers y to every question a run at trace level 3 can ask: one per channel and one more.
inline std::deque<std::string> yes_answers() { return std::deque<std::string>(64, "y"); }

// What a run leaves: the console output and every file but the input.
struct RunResult {
  int status = 0;
  std::string output;
  testing::DirSnapshot files;
};

// Runs the whole program in-process on `input`, stored as the file `name` (a lower-case name of
// at most 12 characters) in the emptied scratch directory, at trace level 3 with "overwrite",
// and checks what must hold for every input: the run ends with status 0 or 1, the input file is
// left as it was, and every other file in the directory is one of the documented outputs.
inline RunResult whole_run(std::string_view input, const std::string& name) {
  InScratch scratch;
  {
    std::ofstream file(name, std::ios::binary);
    file.write(input.data(), static_cast<std::streamsize>(input.size()));
    require(static_cast<bool>(file), "the input file can be written");
  }
  ScriptedConsole console(yes_answers());
  RunResult result;
  {
    Run run(console);
    run.now = [] { return std::tm{}; };  // stamp lines of "_error.msg" alike in every run
    result.status = tabulex_main(run, {"tabulex", name, "overwrite", "ktest=3"});
  }
  result.output = console.output();
  require(result.status == 0 || result.status == 1, "the exit status is 0 or 1");
  result.files = testing::snapshot(".");
  const auto in = result.files.find(name);
  require(in != result.files.end() && in->second == input, "the input file is left byte for byte");
  result.files.erase(in);
  for (const auto& [file, contents] : result.files) {
    if (testing::file_kind(file, name) == testing::FileKind::other) {
      require(false, "only documented files appear: " + file);
    }
  }
  return result;
}

// A file with LF line ends and the same file with CR LF line ends are read alike: every run on
// an input without CR also runs on its CR LF form, and both must leave the same files and
// output. (An input that holds a CR already is run once.)
inline void whole_run_both_line_ends(std::string_view input, const std::string& name) {
  const RunResult lf = whole_run(input, name);
  if (input.find('\r') != std::string_view::npos) return;
  std::string crlf;
  crlf.reserve(input.size() + input.size() / 8);
  for (char c : input) {
    if (c == '\n') crlf.push_back('\r');
    crlf.push_back(c);
  }
  const RunResult both = whole_run(crlf, name);
  require(lf.status == both.status, "CR LF line ends give the same exit status");
  require(lf.output == both.output, "CR LF line ends give the same console output");
  require(lf.files == both.files, "CR LF line ends give the same files");
}

// True when the first line of `input` begins with "response" in any letter case: a volume 3 file.
inline bool names_volume3(std::string_view input) {
  constexpr std::string_view kWord = "response";
  if (input.size() < kWord.size()) return false;
  for (size_t i = 0; i < kWord.size(); ++i) {
    char c = input[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kWord[i]) return false;
  }
  return true;
}

}  // namespace tabulex::fuzz
