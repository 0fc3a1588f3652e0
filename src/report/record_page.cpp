/*
 * Streams the record's page part by part into a file on one of the run's units, then either
 * reports it written or removes it and stops the run.
 */
#include "report/record_page.h"

#include "report/page_html.h"
#include "support/kept_unit.h"
#include "support/mesag.h"
#include "support/open_output.h"
#include "support/stop.h"

namespace tabulex::report {

void write_record_page(Run& run, const model::Record& record, const std::string& path,
                       const report::Envelopes* envelopes, const PageExtras* extras) {
  const int lu = kept_unit(run, "record page");
  TextFile* file = open_output(run, lu, path);
  if (file == nullptr) throw Stop::failure("*Page not written: " + path + "; Stop");
  bool stored = true;
  // After one failed write the later parts are skipped, though the page is still generated to its
  // end.
  report::record_page_html(
      record, envelopes, [&](std::string_view part) { stored = stored && file->write(part); },
      extras);
  // Close comes first in the expression so it runs even after a failed write.
  stored = run.units.close(lu) && stored;
  if (!stored) {
    remove_unfinished_output(run, path);
    mesag(run, "*Error writing file " + path, kScreenAndFile);
    throw Stop::failure("*Page not written: " + path + "; Stop");
  }
  mesag(run, "File " + path + " written with the record's plots.", kScreenAndFile);
}

}  // namespace tabulex::report
