#include "app/app_main.h"

#include <string>
#include <vector>

#include "driver/startup.h"
#include "driver/tabulex_main.h"
#include "record/record_data.h"
#include "report/record_page.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// True when an argument after the file name is the word "plot", in any letter case.
bool asks_for_plot(const std::vector<std::string>& args) {
  for (size_t i = 2; i < args.size(); ++i) {
    std::string word = args[i];
    for (char& c : word) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (word == "plot") return true;
  }
  return false;
}

// "quake.v2" gives "quake.html", like the column files' stem; a name without "." keeps it whole.
std::string page_name(const std::string& filnam) {
  std::string stem = stem_before_dot(filnam);
  if (stem.empty()) stem = std::string(base_name(filnam));
  return stem + ".html";
}

int convert_with_page(Console& console, const std::vector<std::string>& args) {
  Run run(console);
  RecordData record;
  run.record = &record;
  return tabulex_main(run, args, [&record, &args](Run& finished) {
    const std::string filnam = read_options(args).filnam;
    if (record.input.empty()) record.input = filnam;
    write_record_page(finished, record, page_name(filnam));
  });
}

}  // namespace

int app_main(Console& console, int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  if (asks_for_plot(args)) return convert_with_page(console, args);
  return tabulex_main(console, argc, argv);
}

}  // namespace tabulex
