#pragma once

#include <string>

#include "model/record.h"
#include "report/page_sink.h"
#include "report/pair_and_fourier_figures.h"
#include "support/run.h"

namespace tabulex::report {

// Writes the record's page (see report/page_html.h) to `path` through the run's units, replacing
// a file of that name but never the run's input. When the file cannot be opened or written, the
// run's messages say so and the run stops with status 1; a page cut short is removed, so nothing
// is left half-said. Sections that `envelopes` holds are drawn from them, and what `extras` holds
// is drawn too.
void write_record_page(Run& run, const model::Record& record, const std::string& path,
                       const report::Envelopes* envelopes = nullptr,
                       const PageExtras* extras = nullptr);

}  // namespace tabulex::report
