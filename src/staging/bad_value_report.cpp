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
  return "acceleration";
}

void say(Run& run, const std::string& line) {
  if (run.record != nullptr) run.record->errors.push_back(line);
  mesag(run, line, kScreenAndFile);
}

}  // namespace

void report_bad_value(Run& run, int Chn, std::string_view avd, size_t lineNo,
                      std::string_view text) {
  if (++run.badValues > kBadValuesShown) return;
  say(run, "*Bad value in file " + run.protectedInput.path().string() + ", line " +
               std::to_string(lineNo) + " (Chn " + std::to_string(Chn) + " " +
               std::string(section_word(avd)) + "): \"" + std::string(text) + "\"");
}

void report_bad_value_total(Run& run) {
  if (run.badValues <= kBadValuesShown || run.badValueTotalShown) return;
  run.badValueTotalShown = true;
  say(run, std::string("*") + std::to_string(run.badValues - kBadValuesShown) +
               " more bad values in file " + run.protectedInput.path().string());
}

}  // namespace tabulex
