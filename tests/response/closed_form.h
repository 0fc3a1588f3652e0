#pragma once

// Closed-form responses of a damped oscillator u'' + 2 zeta w u' + w^2 u = -ag(t) that starts at
// rest, for the inputs the kernel tests drive it with.

#include <cmath>
#include <complex>
#include <functional>
#include <numbers>

namespace tabulex::testing {

struct State {
  double u = 0, v = 0;
};

class Oscillator {
 public:
  Oscillator(double period, double damping)
      : w_(2 * std::numbers::pi / period), z_(damping), wd_(w_ * std::sqrt(1 - z_ * z_)) {}

  // The free vibration from (u0, v0) at t = 0.
  State free(double u0, double v0, double t) const {
    const double c1 = u0;
    const double c2 = (v0 + z_ * w_ * c1) / wd_;
    const double e = std::exp(-z_ * w_ * t);
    const double c = std::cos(wd_ * t), s = std::sin(wd_ * t);
    return {e * (c1 * c + c2 * s),
            e * ((-z_ * w_ * c1 + wd_ * c2) * c + (-z_ * w_ * c2 - wd_ * c1) * s)};
  }
  // A particular solution plus the free vibration that brings it to rest at t = 0.
  State from_rest(const std::function<State(double)>& particular, double t) const {
    const State p0 = particular(0);
    const State p = particular(t);
    const State h = free(-p0.u, -p0.v, t);
    return {p.u + h.u, p.v + h.v};
  }
  // ag = a0 from t = 0 on.
  State step(double a0, double t) const {
    return from_rest([&](double) { return State{-a0 / (w_ * w_), 0}; }, t);
  }
  // ag = c t.
  State ramp(double c, double t) const {
    return from_rest(
        [&](double s) {
          return State{-c / (w_ * w_) * (s - 2 * z_ / w_), -c / (w_ * w_)};
        },
        t);
  }
  // ag = a sin(W t).
  State harmonic(double a, double big_w, double t) const {
    const std::complex<double> amplitude =
        -a / std::complex<double>(w_ * w_ - big_w * big_w, 2 * z_ * w_ * big_w);
    return from_rest(
        [&](double s) {
          const std::complex<double> phase = std::polar(1.0, big_w * s);
          return State{std::imag(amplitude * phase),
                       std::imag(std::complex<double>(0, big_w) * amplitude * phase)};
        },
        t);
  }
  // u'' + ag.
  double absolute_acc(const State& s) const { return -(w_ * w_ * s.u + 2 * z_ * w_ * s.v); }

 private:
  double w_, z_, wd_;
};

}  // namespace tabulex::testing
