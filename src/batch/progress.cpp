#include "batch/progress.h"

#include <cmath>
#include <cstdio>

namespace tabulex {
namespace {

// The terminal line is redrawn at most this often, in seconds.
constexpr double kRedrawInterval = 0.2;

}  // namespace

std::string clock_text(double seconds) {
  const long total = std::lround(std::max(0.0, seconds));
  char text[32];
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  }
  return text;
}

Progress::Progress(BatchSystem& system, size_t total)
    : system_(system),
      terminal_(system.error_is_terminal()),
      total_(total),
      start_(system.seconds()) {}

void Progress::record_done(const std::string& path, bool failed, const std::string& message) {
  ++done_;
  if (failed) ++failures_;
  if (terminal_) {
    draw();
  } else if (failed) {
    system_.write_error("FAILED " + path + (message.empty() ? "" : ": " + message) + "\n");
  } else {
    system_.write_error("ok " + path + "\n");
  }
}

void Progress::tick() {
  if (terminal_ && system_.seconds() - lastDrawn_ >= kRedrawInterval) draw();
}

void Progress::draw() {
  const double now = system_.seconds();
  const double elapsed = now - start_;
  const double rate = elapsed > 0 ? done_ / elapsed : 0;
  const double percent = total_ ? 100.0 * done_ / total_ : 100.0;
  const std::string left = rate > 0 ? clock_text((total_ - done_) / rate) : "?";
  char line[160];
  std::snprintf(line, sizeof line, "\r%zu/%zu  %.1f%%  %.1f records/s  %s left  %zu failed\x1b[K",
                done_, total_, percent, rate, left.c_str(), failures_);
  system_.write_error(line);
  lastDrawn_ = now;
  drawn_ = true;
}

void Progress::close() {
  if (!drawn_) return;
  draw();
  system_.write_error("\n");
  drawn_ = false;
}

}  // namespace tabulex
