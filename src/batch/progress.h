#pragma once

#include <string>

#include "batch/batch_system.h"

namespace tabulex {

// Progress on standard error. On a terminal one line, rewritten in place: done/total, percent,
// records per second, time left, failures so far. Elsewhere (a log file, a cluster's output)
// one line per finished record: "ok PATH" or "FAILED PATH: message".
class Progress {
 public:
  Progress(BatchSystem& system, size_t total);

  // A record's conversion ended; `failed` for the statuses errors and failed.
  void record_done(const std::string& path, bool failed, const std::string& message);
  // Refreshes the terminal line now and then while records run.
  void tick();
  // Ends the terminal line, so the next text starts on a line of its own.
  void close();

 private:
  void draw();

  BatchSystem& system_;
  const bool terminal_;
  const size_t total_;
  const double start_;
  size_t done_ = 0;
  size_t failures_ = 0;
  double lastDrawn_ = -1;
  bool drawn_ = false;
};

// "1:05" for 65 seconds, "1:01:05" past an hour.
std::string clock_text(double seconds);

}  // namespace tabulex
