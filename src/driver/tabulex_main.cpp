#include "driver/tabulex_main.h"

#include <exception>
#include <new>

#include "driver/startup.h"
#include "staging/bad_value_report.h"
#include "support/stop.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

// Closes every file still open; false when a written file's data could not be stored, which
// turns the run into a failure, since its contents are incomplete.
bool close_files(Run& run) {
  bool stored = true;
  for (const auto& path : run.units.close_all()) {
    run.console.write_line("*Error writing file " + path.string() + "; Stop");
    stored = false;
  }
  return stored;
}

// The last lines of the reports that gather over the run, also when the run stops early; they
// come before the stop's own message. A log that cannot take them has had its say already.
void report_totals(Run& run) {
  try {
    report_bad_value_total(run);
  } catch (const Stop&) {
  }
}

// A stop with words goes to the log too, when one is open, so the log of a failed run says why
// it ended. A log that cannot take it is reported when the files are closed.
void log_stop(Run& run, const std::string& message) {
  if (trim_right(message).empty() || run.mesag.lu <= 3) return;
  if (TextFile* log = run.units.file(run.mesag.lu)) {
    log->write_line(trim_right(message)) && log->flush();
  }
}

}  // namespace

int tabulex_main(Run& run, const std::vector<std::string>& args) {
  return tabulex_main(run, args, AfterConversion());
}

int tabulex_main(Run& run, const std::vector<std::string>& args, const AfterConversion& after,
                 ValueSink* sink) {
  int status = 0;
  bool reachedEnd = false;
  try {
    tabulex_run(run, args, sink);
    report_bad_value_total(run);
    // After the totals, so that the capabilities see every error the run reported.
    if (after) after(run);
    reachedEnd = true;
  } catch (const Stop& stop) {
    report_totals(run);
    if (stop.message()) {
      run.console.write_line(*stop.message());
      log_stop(run, *stop.message());
    }
    status = stop.status();
  } catch (const std::bad_alloc&) {
    run.console.write_line("*Out of memory; Stop");
    status = 1;
  } catch (const std::exception& e) {
    run.console.write_line(std::string("*Internal error: ") + e.what() + "; Stop");
    status = 1;
  }
  // Errors that were counted and let the run go on leave output that cannot be trusted, also
  // when the scan handed the file to the volume 3 conversion.
  if (run.nerrmsg.nErr > 0) status = 1;
  // Values that are no number were copied as they stand: the files are all there, but they
  // cannot be read as numbers.
  if (run.badValues > 0) status = 1;
  const bool stored = close_files(run);
  run.finished = reachedEnd && stored;
  return stored ? status : 1;
}

}  // namespace tabulex
