#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "formats/decimal_number.h"

namespace tabulex::plot {

// An envelope holds the extremes of this many stretches of a section: a few more than the pixel
// columns of a trace's plot (666), so that each column still shows its own least and greatest.
inline constexpr size_t kEnvelopeStretches = 768;
// Sections of up to this many values are drawn from every value.
inline constexpr size_t kEnvelopeFrom = 4 * kEnvelopeStretches;

// What a drawing keeps of a long section: the least and the greatest finite value of each
// stretch of consecutive samples, in the order they came, with their times, and how many values
// the section had. Every peak survives and the drawing looks the same, while a record of
// 50 x 3 x 99,999 values takes a few megabytes instead of 120.
struct Envelope {
  std::vector<double> values;
  std::vector<double> times;
  size_t count = 0;
};

// True when a section of `npts` values at interval `dt` is drawn from its envelope: a long
// section with a positive interval to place the envelope's times.
inline bool drawn_from_envelope(size_t npts, double dt) { return npts > kEnvelopeFrom && dt > 0; }

// Takes the numbers of a section as they are read and keeps its envelope.
class EnvelopeKeeper {
 public:
  EnvelopeKeeper(Envelope& envelope, size_t npts, double dt);

  // The value decimal_number(digits, decimals). A stretch is compared in units of its first
  // value's decimals, so that the usual stretch, all its values with the same decimals, costs no
  // division but for its extremes.
  [[gnu::always_inline]] void add(double digits, int decimals) {
    if (filled_ == 0) scale_ = decimals;
    if (decimals != scale_ && digits == digits) to_numbers(digits, decimals);
    stretch_[filled_] = digits;
    if (++filled_ == stretch_.size()) flush();
  }

  // The values decimal_number(digits[i], decimals), in order: a stretch of values with the same
  // decimals is copied in whole.
  void add(std::span<const double> digits, int decimals) {
    while (!digits.empty()) {
      if (filled_ == 0) scale_ = decimals;
      if (decimals != scale_) {
        for (double d : digits) add(d, decimals);
        return;
      }
      const size_t n = std::min(digits.size(), stretch_.size() - filled_);
      std::copy_n(digits.begin(), n, stretch_.begin() + static_cast<std::ptrdiff_t>(filled_));
      filled_ += n;
      digits = digits.subspan(n);
      if (filled_ == stretch_.size()) flush();
    }
  }

  // Called once the last value is in.
  void finish();

 private:
  void flush();
  // Turns the stretch so far into numbers (scale 0), and `digits` of `decimals` with it.
  void to_numbers(double& digits, int decimals);

  Envelope& envelope_;
  double dt_;
  // The values of the current stretch, each decimal_number(stretch_[i], scale_).
  std::vector<double> stretch_;
  int scale_ = 0;
  size_t filled_ = 0;  // of stretch_
  size_t first_ = 0;   // the sample number of stretch_[0]
};

}  // namespace tabulex::plot
