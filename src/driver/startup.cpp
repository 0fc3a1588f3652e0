#include "driver/startup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <utility>

#include "driver/channel_scan.h"
#include "driver/command_line.h"
#include "driver/file_removal.h"
#include "driver/foreign_conversion.h"
#include "driver/output_assembly.h"
#include "driver/record_formats.h"
#include "support/case_conversion.h"
#include "support/command_words.h"
#include "support/file_start.h"
#include "support/mesag.h"
#include "support/nextlu.h"
#include "support/opnfil.h"
#include "support/stop.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// Arguments are fetched into an 80-character line before they are compared.
constexpr size_t kArgLineWidth = 80;
// The version, bracketed, stands from column 68 of the logged command line; after a command
// line that reaches that column, one blank after its last argument.
constexpr size_t kVersionLogColumn = 67;

std::string fetched(const std::string& arg) {
  std::string text = arg.substr(0, kArgLineWidth);
  lower_case(text);
  return text;
}

bool asks_for_help(const std::vector<std::string>& args) {
  if (args.size() < 2) return true;
  if (args[1] == "-h" || args[1] == "--help") return true;
  std::string first = fetched(args[1]).substr(0, kFilnamWidth);
  return trim_right(first) == "help" || (!first.empty() && first[0] == '?');
}

void read_option(const std::string& arg, Options& options) {
  std::string option = fetched(arg);
  const CommandWord* word = find_word(option);
  if (word == nullptr) {
    if (!arg.empty()) options.unknownWords.push_back(arg);  // an empty one has its own line
    return;
  }
  if (word->id == CommandWordId::overwrite) {
    options.logKontrl = kKontrlReplace;
  } else if (word->id == CommandWordId::ktest) {
    char digit = option.size() > kTraceDigitColumn ? option[kTraceDigitColumn] : ' ';
    if (digit == ' ') {
      options.ktest = 0;
    } else if (digit >= '0' && digit <= '9') {
      options.ktest = digit - '0';
    } else {
      throw Stop::failure("*Bad trace level in option " + arg + "; Stop");
    }
  }
}

// Every file of the run goes to the run's directory: one that cannot take them ends the run
// before the first file is tried, with one line instead of one failure per file.
void require_writable_directory(const Run& run) {
  const int number = run.outputDir.writable();
  if (number == 0) return;
  const std::string& where = run.outputDir.where();
  throw Stop::failure("*Cannot write files in the directory " +
                      (where.empty() ? run.outputDir.path().string() : where) + ": " +
                      std::to_string(number) + system_words(number) + "; Stop");
}

// Opens "tabulex.log" and hands it to mesag; then logs the command line with the version.
void open_log(Run& run, const std::vector<std::string>& args, const Options& options) {
  int luLog = nextlu(run);
  int opnErr = 0;
  opnfil(run, luLog, kLogFileName, "output", options.logKontrl, opnErr);
  if (opnErr != kOpenOk) throw Stop::failure("Error opening log file: Stop");
  mesag(run, "Initialize", log_handover(luLog));

  std::string cmdLineText(kArgLineWidth, ' ');
  int nArgs = 0;
  cmd_line(run, args, nArgs, cmdLineText);
  const size_t end = trim_right(cmdLineText).size();
  const size_t column = end <= kVersionLogColumn ? kVersionLogColumn : end + 1;
  cmdLineText.resize(column, ' ');
  cmdLineText += std::string("(") + kVersion + ")";
  // The screen shows this line whole, as the log keeps it: it says what the run was asked.
  run.console.write_line(std::string(trim_right(cmdLineText)));
  mesag(run, cmdLineText, kFileOnly);
  for (const std::string& word : options.unknownWords) {
    mesag(run, "*Unknown word ignored: \"" + word + "\" (see tabulex --help)", kScreenAndFile);
  }
}

int open_record_input(Run& run, const Options& options) {
  int lu = nextlu(run);
  int opnErr = 0;
  opnfil(run, lu, options.filnam, "input", kKontrlInput, opnErr);
  if (opnErr != kOpenOk) throw Stop::failure("Input file couldnt be opened");
  return lu;
}

// The reader that recognises the input's start; the program's own format when none does, whose
// reader then says what is wrong with the file.
const RecordReader& recognised_reader(TextFile& in) {
  std::string_view start;
  const RecordReader* reader = nullptr;
  if (in.peek(start) == ReadStatus::ok) reader = reader_for(start.substr(0, kRecognisedBytes));
  return reader != nullptr ? *reader : record_readers().front();
}

// The device and number of the file at `path`, when it is a regular file.
std::optional<std::pair<dev_t, ino_t>> regular_file_id(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return std::pair(info.st_dev, info.st_ino);
}

// The reader that recognises what the file at `path` holds; null when none does or it cannot
// be read.
const RecordReader* reader_of(const std::string& path) {
  const std::optional<std::string> start = file_start(path, kRecognisedBytes);
  return start ? reader_for(*start) : nullptr;
}

}  // namespace

void take_components(Options& options) {
  const std::optional<std::pair<dev_t, ino_t>> inputId = regular_file_id(options.filnam);
  if (options.unknownWords.empty() || !inputId) return;
  const RecordReader* reader = reader_of(options.filnam);
  if (reader == nullptr || reader->components == nullptr) return;
  std::vector<std::pair<dev_t, ino_t>> taken = {*inputId};
  std::vector<std::string> unknown;
  for (std::string& arg : options.unknownWords) {
    const auto id = regular_file_id(arg);
    if (id && std::find(taken.begin(), taken.end(), *id) == taken.end() &&
        reader_of(arg) == reader) {
      taken.push_back(*id);
      options.components.push_back(std::move(arg));
    } else {
      unknown.push_back(std::move(arg));
    }
  }
  options.unknownWords = std::move(unknown);
}

Options read_options(const std::vector<std::string>& args) {
  Options options;
  if (args.size() > 1) {
    options.filnam = args[1];  // opened exactly as given: any path, letter case and length
  }
  for (size_t i = 2; i < args.size(); ++i) read_option(args[i], options);
  return options;
}

void tabulex_run(Run& run, const std::vector<std::string>& args, ValueSink* sink) {
  if (args.size() > 1 && args[1] == "--version") {
    throw Stop(std::string("tabulex ") + kVersion, 0);
  }
  if (asks_for_help(args)) {
    write_help(run);
    throw Stop(std::nullopt, 0);
  }
  Options options = read_options(args);
  take_components(options);
  run.protectedInput = options.filnam;
  for (const std::string& component : options.components) {
    run.componentInputs.emplace_back() = component;
  }
  if (sink != nullptr) {
    sink->input(args[1], stem_before_dot(options.filnam));
    run.errorShown = [sink](std::string_view line) { sink->error_shown(line); };
  }
  if (!run.writesFiles && options.ktest > 0) {
    throw Stop::failure(
        "*Trace level above 0 asks questions: not in a run that writes no files; "
        "Stop");
  }
  if (run.writesFiles) {
    require_writable_directory(run);
    open_log(run, args, options);
  }
  int lu = open_record_input(run, options);
  const RecordReader& reader = recognised_reader(*run.units.file(lu));
  if (run.writesFiles) {
    // A name of dots alone (or, for another program's format, of dots and an extension) leaves
    // no stem, so every output would be a hidden file.
    const std::string stem = reader.name == record_readers().front().name
                                 ? stem_before_dot(options.filnam)
                                 : foreign_stem(options.filnam);
    if (stem.find_first_not_of('.') == std::string::npos) {
      throw Stop::failure("*Outputs of the file " + options.filnam +
                          " would be hidden files (its name has no stem): rename it; Stop");
    }
    // Only now that the input is known to open: a mistyped name destroys nothing.
    remove_matching(run, "chn???v?.hdr");
  }
  if (sink != nullptr) sink->format(reader.name);
  ScanResult scan = options.components.empty() || reader.components == nullptr
                        ? reader.read(run, lu, options.filnam, options.ktest, sink)
                        : convert_components(run, lu, options.filnam, options.components, sink,
                                             reader.components);
  if (scan.spectraConverted) {
    // The spectra conversion's last word is a blank line.
    run.console.write_line(" ");
    return;
  }
  if (run.writesFiles && !scan.assembled) {
    assemble_output(run, lu, options.filnam, scan, options.ktest);
  }
}

}  // namespace tabulex
