#pragma once

#include <string>

#include "batch/batch_system.h"

namespace tabulex {

// Progress on standard error, counting records as the last line does (files that hold no record
// apart). A record that failed or had errors gets a line of its own, "FAILED PATH: message" or
// "ERRORS PATH: message". On a terminal those lines stand above one progress line, rewritten in
// place: settled/records, percent, conversions per second, time left, records with errors and
// failed so far. Elsewhere (a log file, a cluster's output) a converted record gets "ok PATH".
class Progress {
 public:
  Progress(BatchSystem& system, size_t records);

  // A record settled without a conversion in this run: `status` kUnchanged, or kFailed for a
  // file named as a record that holds none.
  void record_settled(const std::string& path, const std::string& status,
                      const std::string& message);
  // A record's conversion ended with `status` (kConverted, kErrors or kFailed).
  void record_done(const std::string& path, const std::string& status, const std::string& message);
  // Refreshes the terminal line now and then while records run.
  void tick();
  // Ends the terminal line, so the next text starts on a line of its own.
  void close();

 private:
  void count(const std::string& path, const std::string& status, const std::string& message);
  void draw();

  BatchSystem& system_;
  const bool terminal_;
  const size_t records_;
  const double start_;
  size_t settled_ = 0;
  size_t converted_ = 0;  // conversions of this run that ended
  size_t errors_ = 0;
  size_t failed_ = 0;
  double lastDrawn_ = -1;
  bool drawn_ = false;
};

// "1:05" for 65 seconds, "1:01:05" past an hour.
std::string clock_text(double seconds);

}  // namespace tabulex
