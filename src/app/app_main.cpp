#include "app/app_main.h"

#include <optional>
#include <string>
#include <vector>

#include "app/option_words.h"
#include "batch/batch_main.h"
#include "batch/batch_options.h"
#include "driver/conversion.h"
#include "driver/record_sink.h"
#include "driver/startup.h"
#include "driver/tabulex_main.h"
#include "measures/measures_file.h"
#include "report/page_sink.h"
#include "report/record_page.h"
#include "response/record_spectra.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// "quake.v2" gives "quake.html", named as every other output of the record.
std::string page_name(const std::string& filnam) { return prefix_through_dot(filnam) + "html"; }

}  // namespace

int single_file_main(Console& console, const std::vector<std::string>& args,
                     const std::filesystem::path& outputDir, model::Record* record) {
  const OptionWords words = option_words(args);
  model::Record own;
  if (record == nullptr) record = &own;
  // Spectra and measures need every value; the page alone draws long sections from their
  // envelopes; the plain conversion keeps nothing, unless the caller asked for the record.
  std::optional<RecordSink> everyValue;
  std::optional<report::PageSink> page;
  ValueSink* sink = nullptr;
  if (words.spectra || words.measures || (record != &own && !words.plot)) {
    sink = &everyValue.emplace(*record);
  } else if (words.plot) {
    sink = &page.emplace(*record);
  }
  const AfterConversion after = [&](Run& done) {
    if (!words.any()) return;
    // Output names follow the input's name as the conversion took it.
    const std::string filnam = read_options(args).filnam;
    if (words.spectra) add_record_spectra(done, *record, filnam);
    if (words.measures) write_record_measures(done, *record, filnam);
    // Last, so that the page draws the spectra just computed.
    if (words.plot) {
      report::write_record_page(done, *record, page_name(filnam),
                                page ? &page->envelopes() : nullptr);
    }
  };
  return convert({args, true, outputDir}, console, sink, after).status;
}

int app_main(Console& console, int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  if (is_batch_command(args)) {
    PosixBatchSystem system;
    return batch_main(system, args, single_file_main);
  }
  return single_file_main(console, args, ".", nullptr);
}

}  // namespace tabulex
