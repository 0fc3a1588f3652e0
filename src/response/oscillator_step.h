#pragma once

namespace tabulex {

// One interval of a damped single-degree-of-freedom oscillator u'' + 2 zeta w u' + w^2 u = -ag
// whose ground acceleration ag runs in a straight line from g0 to g1 over the interval:
//   u1 = a11 u0 + a12 v0 + b11 g0 + b12 g1
//   v1 = a21 u0 + a22 v0 + b21 g0 + b22 g1
// exact for such an input (the piecewise-exact recurrence). The absolute acceleration at any
// instant is -(stiffness u + viscous v).
struct OscillatorStep {
  double a11 = 0, a12 = 0, a21 = 0, a22 = 0;
  double b11 = 0, b12 = 0, b21 = 0, b22 = 0;
  double stiffness = 0;  // w^2
  double viscous = 0;    // 2 zeta w
  double interval = 0;   // the interval stepped, seconds
};

// The coefficients for `period` (seconds, > 0), `damping` (fraction of critical, 0 to below 1)
// and the interval `dt` (seconds, > 0), accurate to a few units in the last place of a double.
OscillatorStep oscillator_step(double period, double damping, double dt);

}  // namespace tabulex
