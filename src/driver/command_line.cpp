#include "driver/command_line.h"

#include <array>
#include <filesystem>

#include "driver/startup.h"
#include "support/command_words.h"
#include "support/mesag.h"
#include "support/stop.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// Argument 0 is fetched into 150 characters; the others are taken whole.
constexpr size_t kArg0Width = 150;
// The version stands in columns 69-78 of the usage line.
constexpr size_t kVersionColumn = 68;

const std::array<const char*, 19> kHelpLines = {
    " ",
    "  Read a RELMO-format multi-channel file with data in z-folded",
    "  order and produce 1 or more files in which each channel is a",
    "  column.  These files can be input directly to a spreadsheet",
    "  program like Excel.  (The file can have up to 50 chans.)",
    "          ",
    "o For a vol0 or vol1 file from a digital record, the output",
    "  file has n+1 cols (for an n-chn file), with time in col 1.",
    "          ",
    "o For a vol1 file from a digitized film record, which has ",
    "  unequal time spacing, one file per channel is generated with",
    "  the t(i),a(i) pairs in two columns.",
    "         ",
    "o For a vol2 file, 3 files with n+1 columns are generated, one",
    "  for acceleration, one velocity, and one displacement.",
    "         ",
    "o For a vol3 file, 4 files with nChns x nDampings +1 cols are ",
    "  generated, containing the Sa, Sv, Sd and PSV spectra.",
    " ",
};

// The help's last line of the conversion's own text.
constexpr const char* kHelpLastLine = " o The original headers are saved as separate files.";
// The words' and flags' lines: the form in columns 7-22, the explanation from column 23, wrapped
// to end by column 79.
constexpr size_t kFormIndent = 6;
constexpr size_t kExplanationColumn = 22;
constexpr size_t kHelpWidth = 79;
// The paragraph on further component files stands after "  o ".
constexpr size_t kComponentsColumn = 4;

// `text` in lines that start at `column` and end by kHelpWidth, the first after `first`.
void write_wrapped(Run& run, std::string first, std::string_view text, size_t column) {
  std::string line = std::move(first);
  if (line.size() + 1 > column) {
    run.console.write_line(line);
    line.clear();
  }
  line.resize(column, ' ');
  size_t filled = column;
  while (!text.empty()) {
    const size_t word = text.find(' ');
    const std::string_view next = text.substr(0, word);
    if (filled > column && filled + 1 + next.size() > kHelpWidth) {
      run.console.write_line(line);
      line.assign(column, ' ');
      filled = column;
    }
    if (filled > column) line += ' ';
    line += next;
    filled = line.size();
    text = word == std::string_view::npos ? std::string_view() : text.substr(word + 1);
  }
  run.console.write_line(line);
}

// How the help shows a word or flag: "ktest=N", "periods=LIST", "-o DIR, --out-dir=DIR".
std::string written_form(const CommandWord& word) {
  const std::string spelling(word.spelling);
  const std::string value(word.value);
  if (!spelling.starts_with('-')) return spelling + value;
  if (value.empty()) return spelling;
  const std::string longForm = spelling + "=" + value;
  return word.shortFlag.empty() ? longForm
                                : std::string(word.shortFlag) + " " + value + ", " + longForm;
}

// The batch's command line from its flags: the output folder first, the others in brackets.
std::string batch_form() {
  std::string form = "tabulex";
  for (const CommandWord& word : kCommandWords) {
    if (!word.spelling.starts_with('-')) continue;
    const std::string name(word.shortFlag.empty() ? word.spelling : word.shortFlag);
    const std::string flag = word.value.empty() ? name : name + " " + std::string(word.value);
    form += word.id == CommandWordId::outDir ? " " + flag : " [" + flag + "]";
  }
  return form + " [word ...] [--] INPUT...";
}

// Every word, then the batch form with its flags, from the table of words.
void write_words_help(Run& run) {
  const std::string indent(kFormIndent, ' ');
  run.console.write_line("   ");
  run.console.write_line("  o Words after the file name, in any letter case:");
  for (const CommandWord& word : kCommandWords) {
    if (word.spelling.starts_with('-')) continue;
    write_wrapped(run, indent + written_form(word), word.help, kExplanationColumn);
  }
  run.console.write_line("   ");
  write_wrapped(run, "  o",
                "Files after the file name: the other components of its record, where the "
                "format keeps one to a file (PEER, K-NET, KiK-net), converted with it as one "
                "record.",
                kComponentsColumn);
  run.console.write_line("   ");
  run.console.write_line("  o Many records at once, each into a folder of its own under DIR:");
  run.console.write_line(indent.substr(2) + batch_form());
  for (const CommandWord& word : kCommandWords) {
    if (!word.spelling.starts_with('-')) continue;
    write_wrapped(run, indent + written_form(word), word.help, kExplanationColumn);
  }
  run.console.write_line("   ");
}

// Where the running program file lies; argument 0 when the system cannot tell.
std::string executable_location(const std::string& arg0) {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.string();
  auto absolute = std::filesystem::absolute(arg0, ec);
  return ec ? arg0 : absolute.lexically_normal().string();
}

}  // namespace

void write_help(Run& run) {
  run.console.write_line(fit(" USE: Tabulex fileName {overwrite}{ktest=x}", kVersionColumn) +
                         kVersion);
  for (const char* text : kHelpLines) run.console.write_line(std::string("  ") + text);
  run.console.write_line(kHelpLastLine);
  write_words_help(run);
}

std::string program_name(const std::string& arg0) {
  size_t slash = arg0.find_last_of("/\\");
  std::string name = slash == std::string::npos ? arg0 : arg0.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

void cmd_line(Run& run, const std::vector<std::string>& args, int& nArgs, std::string& line) {
  nArgs = static_cast<int>(args.size()) - 1;
  std::fill(line.begin(), line.end(), ' ');
  std::string arg0 = args.empty() ? std::string() : args[0].substr(0, kArg0Width);
  if (arg0.empty()) mesag(run, "Err in getarg0 in cmd_line", kScreenAndFile);
  std::string name = program_name(arg0).substr(0, line.size());
  line.replace(0, name.size(), name);
  size_t column = name.size() + 1;  // one blank after the name

  for (int i = 1; i <= nArgs; ++i) {
    const std::string& arg = args[i];
    if (arg.empty()) {
      mesag(run, "Err in getarg in cmd_line", kScreenAndFile);
      continue;
    }
    if (i == 1 && arg == "where?") {
      run.console.write_line(" Executable location:  " +
                             executable_location(args[0]).substr(0, kArg0Width));
      throw Stop(" ", 0);
    }
    if (column + arg.size() > line.size()) line.resize(column + arg.size(), ' ');
    line.replace(column, arg.size(), arg);
    column += arg.size() + 1;
  }
}

}  // namespace tabulex
