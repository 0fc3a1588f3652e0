#pragma once

#include <optional>
#include <string>

namespace tabulex {

// The one way a run ends early or on purpose: the stop message (none for a silent stop) and the
// exit status. Thrown anywhere below main and caught once there, so no routine calls exit.
class Stop {
 public:
  Stop(std::optional<std::string> message, int status)
      : message_(std::move(message)), status_(status) {}

  // A stop that reports a failure: exit status 1.
  static Stop failure(std::string message) { return Stop(std::move(message), 1); }
  // A stop that ends the run without a word, for instance after nextlu has reported itself.
  static Stop silent_failure() { return Stop(std::nullopt, 1); }

  // A stop that ends a run whose conversion is complete (the volume 3 conversion ends the run
  // this way): exit status 0, and what is to follow a finished conversion still follows.
  static Stop conversion_done(std::string message) {
    Stop stop(std::move(message), 0);
    stop.conversionDone_ = true;
    return stop;
  }

  const std::optional<std::string>& message() const { return message_; }
  int status() const { return status_; }
  bool conversion_done() const { return conversionDone_; }

 private:
  std::optional<std::string> message_;
  int status_;
  bool conversionDone_ = false;
};

}  // namespace tabulex
