// The accuracy figures of the response spectra: the largest error of each kind, damping by
// damping, against the band-limited reference (the record zero-padded, resampled 32 times by
// FFT, stepped exactly on straight lines between those samples, the peaks over the record), on
// a broadband record of 4,000 samples at 0.01 s band-limited to 0.8 of the Nyquist frequency
// (periods from 2.5 intervals) and on one filling the whole band (periods from 4 intervals).
//
//   build/spectra_accuracy
//
// Prints a Markdown table; PSV and PSA are Sd times a factor of the period and share its error.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "response/band_limited_reference.h"
#include "response/response_spectra.h"

namespace {

using namespace tabulex;
using namespace tabulex::testing;

void report(const char* name, double fraction, double shortest) {
  constexpr double dt = 0.01;
  const std::vector<double> acc = broadband_record(4000, fraction);
  const std::vector<double> periods = log_periods(shortest * dt, 5.0, 60);
  const std::vector<double> dampings = {0.0, 0.02, 0.05, 0.10, 0.20};
  const Reference r = reference_record(acc, dt, size_t(std::ceil(periods.back() / dt)));
  const ResponseSpectra got = response_spectra(acc, dt, periods, dampings);
  for (size_t d = 0; d < dampings.size(); ++d) {
    double worst[3] = {0, 0, 0};
    for (size_t p = 0; p < periods.size(); ++p) {
      const Peaks want = reference_peaks(r, periods[p], dampings[d]);
      const double wanted[3] = {want.sa, want.sv, want.sd};
      const SpectrumKind kinds[3] = {SpectrumKind::Sa, SpectrumKind::Sv, SpectrumKind::Sd};
      for (int k = 0; k < 3; ++k) {
        const double error = std::fabs(got.values(kinds[k])[d][p] / wanted[k] - 1);
        worst[k] = std::max(worst[k], error);
      }
    }
    std::printf("| %s | %g %% | %.2f %% | %.2f %% | %.2f %% |\n", name, dampings[d] * 100,
                worst[0] * 100, worst[1] * 100, worst[2] * 100);
  }
}

}  // namespace

int main() {
  std::printf("| record | damping | Sa | Sv | Sd, PSV, PSA |\n|---|---|---|---|---|\n");
  report("to 0.8 Nyquist, periods from 2.5 dt", 0.8, 2.5);
  report("whole band, periods from 4 dt", 1.0, 4.0);
  return 0;
}
