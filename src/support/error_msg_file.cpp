/*
 * Connects "_error.msg" to a unit of the run and stamps it with the current time. The unit number
 * goes back through luErr, so a caller that keeps the variable reopens the file on the same unit.
 */
#include "support/error_msg_file.h"

#include <cstdio>
#include <filesystem>

#include "support/mesag.h"
#include "support/nextlu.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

constexpr const char* kErrorFileName = "_error.msg";

}  // namespace

// tm_mon counts from 0 and tm_year from 1900, so 2 and 119 print as month 3 and year 19.
std::string error_stamp(const std::tm& time) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%2d/%02d/%02d at %2d:%02d:%02d", time.tm_mon + 1,
                time.tm_mday, time.tm_year % 100, time.tm_hour, time.tm_min, time.tm_sec);
  return stamp;
}

void open_error_msg_file(Run& run, int& luErr, int ktest) {
  if (ktest >= 2)
    run.console.write_line(" >>In open_error_msg_file, luErr=" + std::to_string(luErr));
  if (luErr == -1) {
    // nextlu reports through mesag when no unit is left; that report must not come back here.
    run.mesag.openingErrorFile = true;
    try {
      luErr = nextlu(run);
    } catch (...) {
      // nextlu ends the run by throwing; a flag left set would keep mesag from opening this file
      // afterwards.
      run.mesag.openingErrorFile = false;
      throw;
    }
    run.mesag.openingErrorFile = false;
  }
  if (ktest >= 2) run.console.write_line(" New luErr=" + std::to_string(luErr));
  std::string stamp = error_stamp(run.now());

  // Asked before the open, since append mode creates the file and the stamp wording depends on
  // this.
  bool exists = run.outputDir.exists(kErrorFileName);
  int status = 0;
  auto file = run.files->open(run.outputDir.fd(), kErrorFileName, OpenMode::append, status);
  if (file == nullptr) {
    // Goes straight to the console, because mesag could lead back here. The unit stays unattached.
    run.console.write_line((exists ? " *Mesag: iostat!=0:" + std::to_string(status)
                                   : " *Mesag: iostat ne 0: " + std::to_string(status)) +
                           system_words(status));
  } else {
    file->write_line(exists ? "-- Error message(s) added to existing file on: " + stamp
                            : "-- Error message(s) written on: " + stamp);
    run.units.attach(luErr, std::move(file));
  }
  if (ktest >= 2) run.console.write_line(" <<Lv open_err_msg_file, luErr=" + std::to_string(luErr));
}

}  // namespace tabulex
