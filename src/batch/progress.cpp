/*
 * Counts settled records and writes their progress to standard error, in one of two forms fixed at
 * construction by whether that is a terminal. Both ways of settling a record go through the same
 * counting step, which also prints failures and errors. Only conversions feed the rate, from which
 * the time left is worked out.
 */
#include "batch/progress.h"

#include <cmath>
#include <cstdio>

#include "batch/catalogue.h"

namespace tabulex {
namespace {

// The terminal line is redrawn at most this often, in seconds.
constexpr double kRedrawInterval = 0.2;

}  // namespace

std::string clock_text(double seconds) {
  // Rounding comes before the split into units, so 59.6 seconds gives "1:00" and not "0:60";
  // negative times become zero.
  const long total = std::lround(std::max(0.0, seconds));
  char text[32];
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  }
  return text;
}

Progress::Progress(BatchSystem& system, size_t records)
    : system_(system),
      terminal_(system.error_is_terminal()),
      records_(records),
      start_(system.seconds()) {}

void Progress::record_settled(const std::string& path, const std::string& status,
                              const std::string& message) {
  count(path, status, message);
}

void Progress::record_done(const std::string& path, const std::string& status,
                           const std::string& message) {
  ++converted_;
  // Counting comes before drawing, so the redrawn line includes this record and stands below any
  // message about it.
  count(path, status, message);
  if (terminal_) {
    draw();
  } else if (status == kConverted) {
    system_.write_error("ok " + path + "\n");
  }
}

void Progress::count(const std::string& path, const std::string& status,
                     const std::string& message) {
  ++settled_;
  const char* word = nullptr;
  if (status == kErrors) {
    ++errors_;
    word = "ERRORS ";
  } else if (status == kFailed) {
    ++failed_;
    word = "FAILED ";
  }
  // Converted and unchanged records add to the settled count alone and print nothing here.
  if (word == nullptr) return;
  // On a terminal the line goes where the progress line stands, which is drawn again below it.
  const std::string line = word + path + (message.empty() ? "" : ": " + message);
  // The return goes back over the progress line, and the escape sequence erases what a shorter
  // message would leave of it.
  system_.write_error(terminal_ ? "\r" + line + "\x1b[K\n" : line + "\n");
}

void Progress::tick() {
  // The interval limits only these refreshes; a finished conversion redraws at once.
  if (terminal_ && system_.seconds() - lastDrawn_ >= kRedrawInterval) draw();
}

void Progress::draw() {
  const double now = system_.seconds();
  const double elapsed = now - start_;
  const double rate = elapsed > 0 ? converted_ / elapsed : 0;
  const double percent = records_ ? 100.0 * settled_ / records_ : 100.0;
  // With 100 records, 40 unchanged and 10 converted in 5 seconds, the rate is 2 and the 50 left
  // take "0:25". The counts are unsigned, so settled_ must not pass records_.
  const std::string left = rate > 0 ? clock_text((records_ - settled_) / rate) : "?";
  char line[192];
  std::snprintf(line, sizeof line,
                "\r%zu/%zu  %.1f%%  %.1f records/s  %s left  %zu with errors  %zu failed\x1b[K",
                settled_, records_, percent, rate, left.c_str(), errors_, failed_);
  system_.write_error(line);
  lastDrawn_ = now;
  drawn_ = true;
}

void Progress::close() {
  if (!drawn_) return;
  draw();
  system_.write_error("\n");
  // Makes a second close write nothing until a line is drawn again.
  drawn_ = false;
}

}  // namespace tabulex
