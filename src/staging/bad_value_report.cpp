/*
 * Words the messages about input fields that are not numbers and about data lines that could not
 * be read. Bad values are counted in the run, shown one by one up to a limit, and the rest are
 * summed up in one closing line. That total is therefore to be asked for after the reading is
 * over.
 */
#include "staging/bad_value_report.h"

#include <string>

#include "support/mesag.h"

namespace tabulex {
namespace {

// The section's data as the report names it.
std::string_view section_word(std::string_view avd) {
  if (avd == "V0") return "counts";
  if (avd == "V") return "velocity";
  if (avd == "D") return "displacement";
  // Takes "A", "A1" and every other text, including a kind with trailing blanks such as "V ",
  // because the comparisons above are exact.
  return "acceleration";
}

// The errorShown callback is optional, and when set it gets the line before the screen and file
// do.
void say_shown_error(Run& run, const std::string& line) {
  if (run.errorShown) run.errorShown(line);
  mesag(run, line, kScreenAndFile);
}

}  // namespace

void report_bad_value(Run& run, int Chn, std::string_view avd, size_t lineNo, std::string_view text,
                      FieldPosition position) {
  report_bad_value_in(run, run.protectedInput.path(), Chn, avd, lineNo, text, position);
}

void report_bad_value_in(Run& run, const std::filesystem::path& file, int Chn, std::string_view avd,
                         size_t lineNo, std::string_view text, FieldPosition position) {
  // Counted before the test, so values not shown still count: the 10th is shown, the 11th only
  // raises the count.
  if (++run.badValues > kBadValuesShown) return;
  // Appended piece by piece: g++ 12's -O2 -Wrestrict warns wrongly on "literal" + string.
  std::string line = "*Bad value in file ";
  line.append(file.string()).append(", line ").append(std::to_string(lineNo));
  line.append(" (Chn ").append(std::to_string(Chn)).append(" ").append(section_word(avd));
  line.append("): \"").append(text).append("\"");
  // With the default position, fields is 0 and no place is added.
  if (position.fields > 0 && text.find_first_not_of(' ') == std::string_view::npos) {
    line.append(" (field ").append(std::to_string(position.field));
    line.append(" of ").append(std::to_string(position.fields)).append(")");
  }
  say_shown_error(run, line);
}

std::string data_line_not_read(Run& run, const TextFile& in, bool ended, int Chn,
                               std::string_view avd) {
  // After 45 lines read, the line wanted is 46.
  run.reading.line = in.lines_read() + 1;
  std::string line = " File ";
  line.append(in.path().string()).append(", line ").append(std::to_string(*run.reading.line));
  line.append(" (Chn ").append(std::to_string(Chn)).append(" ").append(section_word(avd));
  line.append("): ").append(ended ? "the file ended" : "the line could not be read");
  return line;
}

void report_bad_value_total(Run& run) {
  // With 25 bad values the line says 15 more; with 10 or fewer nothing is shown, and the flag
  // stops a second call from repeating it.
  if (run.badValues <= kBadValuesShown || run.badValueTotalShown) return;
  run.badValueTotalShown = true;
  std::string line = "*";
  line.append(std::to_string(run.badValues - kBadValuesShown)).append(" more bad values in file ");
  line.append(run.protectedInput.path().string());
  say_shown_error(run, line);
}

}  // namespace tabulex
