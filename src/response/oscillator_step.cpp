#include "response/oscillator_step.h"

#include <array>
#include <cmath>
#include <numbers>

namespace tabulex {
namespace {

// The oscillator and its input as one linear system in time measured in intervals (s = t/dt):
// the state (u, dt v, dt^2 p, dt^3 q) with the load p = -ag and its slope q. Its 4 x 4 matrix has
// entries of order one whatever the period and interval, so its exponential comes out accurate
// entry by entry, where the closed-form coefficients lose digits to cancellation at long periods.
using Matrix = std::array<std::array<double, 4>, 4>;

Matrix product(const Matrix& a, const Matrix& b) {
  Matrix c{};
  for (int i = 0; i < 4; ++i) {
    for (int k = 0; k < 4; ++k) {
      for (int j = 0; j < 4; ++j) c[i][j] += a[i][k] * b[k][j];
    }
  }
  return c;
}

double norm(const Matrix& a) {
  double largest = 0;
  for (const auto& row : a) {
    largest = std::max(
        largest, std::fabs(row[0]) + std::fabs(row[1]) + std::fabs(row[2]) + std::fabs(row[3]));
  }
  return largest;
}

// exp(m) by scaling to a norm below 1/2, a Taylor series to full precision, and squaring back.
Matrix exponential(Matrix m) {
  int squarings = 0;
  while (norm(m) > 0.5) {
    for (auto& row : m) {
      for (double& x : row) x *= 0.5;
    }
    ++squarings;
  }
  Matrix sum{};
  Matrix term{};
  for (int i = 0; i < 4; ++i) sum[i][i] = term[i][i] = 1;
  // 0.5^k / k! is below 1e-17 from k = 16 on.
  constexpr int kTerms = 18;
  for (int k = 1; k <= kTerms; ++k) {
    term = product(term, m);
    for (auto& row : term) {
      for (double& x : row) x /= k;
    }
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) sum[i][j] += term[i][j];
    }
  }
  for (int s = 0; s < squarings; ++s) sum = product(sum, sum);
  return sum;
}

}  // namespace

OscillatorStep oscillator_step(double period, double damping, double dt) {
  const double omega = 2 * std::numbers::pi / period;
  const double theta = omega * dt;
  const Matrix m = {
      {{0, 1, 0, 0}, {-theta * theta, -2 * damping * theta, 1, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}}};
  const Matrix e = exponential(m);
  OscillatorStep step;
  // Back from scaled time: the load enters with g0 = -p and g1 = -(p + dt q).
  step.a11 = e[0][0];
  step.a12 = e[0][1] * dt;
  step.b11 = (e[0][3] - e[0][2]) * dt * dt;
  step.b12 = -e[0][3] * dt * dt;
  step.a21 = e[1][0] / dt;
  step.a22 = e[1][1];
  step.b21 = (e[1][3] - e[1][2]) * dt;
  step.b22 = -e[1][3] * dt;
  step.stiffness = omega * omega;
  step.viscous = 2 * damping * omega;
  step.interval = dt;
  return step;
}

}  // namespace tabulex
