// The data-format descriptor of a format line: any line either gives a layout that the staging
// can read back from the two format texts, or ends the run with one of the three messages.

#include <string>

#include "fuzz_support.h"
#include "staging/parse_format.h"
#include "support/mesag.h"
#include "support/stop.h"
#include "test_support/scripted_console.h"

namespace {

// A log unit that is never opened: messages reach the console only, and no file is written.
constexpr int kClosedLogUnit = 99;

bool ends_with_a_descriptor_message(const std::string& output) {
  for (const char* message : {"Format parens bad", "Bad data format", "Bad format width"}) {
    if (output.find(std::string(message) + "\n*Terminating*\n") != std::string::npos) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using tabulex::fuzz::require;
  const std::string_view line = tabulex::fuzz::as_text(data, size);
  tabulex::ScriptedConsole console;
  tabulex::Run run(console);
  tabulex::mesag(run, "Initialize", -kClosedLogUnit);

  int nperline = -1;
  int nwidthValu = -1;
  std::string readFormt;
  std::string writeFormt;
  try {
    tabulex::parse_format(run, line, nperline, nwidthValu, readFormt, writeFormt, 1);
  } catch (const tabulex::Stop& stop) {
    require(stop.status() == 1, "a refused descriptor ends the run with status 1");
    require(ends_with_a_descriptor_message(console.output()),
            "a refused descriptor is reported by its message, then *Terminating*");
    require(nperline == -1 && nwidthValu == -1 && readFormt.empty() && writeFormt.empty(),
            "nothing of a refused descriptor is returned");
    return 0;
  }
  // Any count of values per line (its first four digits); widths up to 99.
  require(nperline >= 1 && nperline <= 9999, "the count is 1 to 9999");
  require(nwidthValu >= 1 && nwidthValu <= 99, "the width is 1 to 99");
  int count = 0;
  int width = 0;
  require(tabulex::read_format_fields(readFormt, count, width) && count == nperline &&
              width == nwidthValu,
          "the read format gives back the count and the width");
  require(tabulex::write_format_width(writeFormt, width) && width == nwidthValu,
          "the write format gives back the width");
  require(readFormt.size() >= 10 && writeFormt.size() >= 10, "format texts fill 10 characters");
  return 0;
}
