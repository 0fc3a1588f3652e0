#include "app/app_main.h"

#include <algorithm>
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
#include "fourier/record_fourier.h"
#include "measures/measures_file.h"
#include "model/stated_units.h"
#include "report/page_sink.h"
#include "report/record_page.h"
#include "response/record_spectra.h"
#include "response/spectrum_grid.h"
#include "rotd/pair_word.h"
#include "rotd/record_rotd.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// "quake.v2" gives "quake.html", named as every other output of the record.
std::string page_name(const model::Record& record, const std::string& filnam) {
  return (record.stem.empty() ? prefix_through_dot(filnam) : record.stem + ".") + "html";
}

// Every capability works in cm and s: the values, and the envelopes a page draws long sections
// from, are converted once, before any of them reads them.
void bring_to_cm(model::Record& record, report::Envelopes* envelopes) {
  for (size_t c = 0; c < record.channels.size(); ++c) {
    model::Channel& channel = record.channels[c];
    const std::string length = model::units_of(channel).length;
    model::convert_to_cm(channel);
    if (envelopes == nullptr) continue;
    for (size_t s = 0; s < channel.sections.size(); ++s) {
      const auto found = envelopes->find({c, s});
      if (found == envelopes->end()) continue;
      const double factor = model::cm_factor(length, channel.sections[s].kind);
      for (double& v : found->second.values) v *= factor;
    }
  }
}

// The pair's curves for the page, at 5 %: from the spectra of the run's grid, or computed at 5 %
// on its periods when the grid has no such damping.
report::PairCurves page_pair_curves(const model::Record& record, const rotd::PairSpectra& pair,
                                    const SpectrumGrid& grid,
                                    const std::optional<std::array<int, 2>>& named) {
  report::PairCurves curves = report::pair_curves(pair);
  if (!curves.periods.empty()) return curves;
  return report::pair_curves(
      rotd::pair_spectra(record, {grid.periods, {report::kPairDamping}}, named));
}

}  // namespace

ConversionResult single_file_main(Console& console, const std::vector<std::string>& args,
                                  const std::filesystem::path& outputDir, model::Record* record,
                                  RecordWanted wanted) {
  const OptionWords words = option_words(args);
  // The grid words and the pair's word are read before the conversion: a bad one ends the run
  // before any file is touched, not after the column files are written.
  const std::vector<std::string> wordArgs(args.begin() + std::min<size_t>(args.size(), 2),
                                          args.end());
  std::string wordError;
  const SpectrumGrid grid = grid_from_words(wordArgs, wordError);
  std::optional<std::array<int, 2>> named;
  if (wordError.empty()) named = rotd::pair_from_words(wordArgs, wordError);
  if (!wordError.empty()) {
    console.write_line(wordError);
    return {1, std::nullopt, false};
  }
  model::Record own;
  if (record == nullptr) record = &own;
  // Measures, and spectra on the page, need every value; the page alone draws long sections
  // from their envelopes; the response, RotD and Fourier spectra need the acceleration whole and
  // nothing else (beyond what the page draws); the plain conversion keeps nothing, unless the
  // caller asked for the record.
  std::optional<RecordSink> everyValue;
  std::optional<report::PageSink> page;
  std::optional<AccelerationSink> acceleration;
  std::optional<HeadersSink> headers;
  ValueSink* sink = nullptr;
  const bool wholeAcceleration = words.rotd || words.fourier;
  const bool valuesWanted = record != &own && wanted == RecordWanted::values;
  if (words.measures || (words.spectra && words.plot) || (valuesWanted && !words.plot)) {
    sink = &everyValue.emplace(*record);
  } else if (words.plot) {
    sink = &page.emplace(*record, wholeAcceleration);
  } else if (wholeAcceleration || words.spectra) {
    sink = &acceleration.emplace(*record);
  } else if (record != &own) {
    sink = &headers.emplace(*record);
  }
  const AfterConversion after = [&](Run& done) {
    if (!words.any()) return;
    bring_to_cm(*record, page ? &page->envelopes() : nullptr);
    // Output names follow the input's name as the conversion took it.
    const std::string filnam = read_options(args).filnam;
    if (words.spectra) add_record_spectra(done, *record, filnam, grid);
    report::MeasuresRows measures;
    if (words.measures) measures = write_record_measures(done, *record, filnam);
    std::optional<rotd::PairSpectra> pair;
    if (words.rotd) pair = rotd::write_record_rotd(done, *record, grid, named);
    std::optional<fourier::FourierSpectra> fas;
    if (words.fourier) fas = fourier::write_record_fourier(done, *record);
    // Last, so that the page draws the spectra just computed.
    if (words.plot) {
      report::PageExtras extras;
      if (pair && pair->error.empty()) {
        extras.pair = page_pair_curves(*record, *pair, grid, named);
      }
      if (fas && fas->error.empty()) extras.fourier = &*fas;
      if (words.measures) extras.measures = &measures;
      report::write_record_page(done, *record, page_name(*record, filnam),
                                page ? &page->envelopes() : nullptr, &extras);
    }
  };
  return convert({args, true, outputDir}, console, sink, after);
}

ConversionResult batch_record_main(Console& console, const std::vector<std::string>& args,
                                   const std::filesystem::path& outputDir, model::Record* record) {
  return single_file_main(console, args, outputDir, record, RecordWanted::headers);
}

int app_main(Console& console, int argc, char** argv) {
  const std::vector<std::string> args(argv, argv + argc);
  if (is_batch_command(args)) {
    PosixBatchSystem system;
    return batch_main(system, args, batch_record_main);
  }
  return single_file_main(console, args, ".", nullptr).status;
}

}  // namespace tabulex
