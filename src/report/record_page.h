#pragma once

#include <string>

#include "record/record_data.h"
#include "support/run.h"

namespace tabulex::report {

// Writes the record's page (see report/page_html.h) to `path` through the run's units, replacing
// a file of that name but never the run's input. When the file cannot be opened or written, the
// run's messages say so and the run stops with status 1; nothing is left half-said.
void write_record_page(Run& run, const RecordData& record, const std::string& path);

}  // namespace tabulex::report
