#include "app/app_main.h"

#include "app/option_words.h"
#include "driver/startup.h"
#include "driver/tabulex_main.h"
#include "measures/measures_file.h"
#include "response/record_spectra.h"

namespace tabulex {

int single_file_main(Console& console, const std::vector<std::string>& args, RecordData* record) {
  const OptionWords words = option_words(args);
  RecordData own;
  if (record == nullptr && words.any()) record = &own;
  Run run(console);
  run.record = record;
  return tabulex_main(run, args, [&](Run& done) {
    if (!words.any()) return;
    // Output names follow the input's name as the conversion took it.
    const std::string filnam = read_options(args).filnam;
    if (words.spectra) add_record_spectra(done, *record, filnam);
    if (words.measures) write_record_measures(done, *record, filnam);
  });
}

int app_main(Console& console, int argc, char** argv) {
  return single_file_main(console, std::vector<std::string>(argv, argv + argc), nullptr);
}

}  // namespace tabulex
