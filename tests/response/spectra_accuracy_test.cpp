#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "response/band_limited_reference.h"
#include "response/response_spectra.h"

namespace tabulex {
namespace {

using namespace testing;

// Every kind against the reference: within 0.5 % at 2 to 20 % damping and 1 % undamped, at
// every period from 2.5 sampling intervals up on a broadband record band-limited to 0.8 of the
// Nyquist frequency, and from 4 intervals up on one whose content reaches the Nyquist frequency.
// PSV and PSA are Sd times a factor of the period, so Sd covers them.
TEST(SpectraAccuracy, WithinHalfAPercentOfTheBandLimitedReference) {
  constexpr double dt = 0.01;
  const struct { double band, shortest; } records[] = {{0.8, 2.5}, {1.0, 4.0}};
  double worst = 0;
  for (const auto& record : records) {
    SCOPED_TRACE("band " + std::to_string(record.band));
    const std::vector<double> acc = broadband_record(4000, record.band);
    const std::vector<double> periods = log_periods(record.shortest * dt, 5.0, 40);
    const std::vector<double> dampings = {0.0, 0.02, 0.05, 0.10, 0.20};
    const Reference r = reference_record(acc, dt, size_t(std::ceil(periods.back() / dt)));
    const ResponseSpectra got = response_spectra(acc, dt, periods, dampings);
    for (size_t d = 0; d < dampings.size(); ++d) {
      const double tolerance = dampings[d] == 0 ? 0.01 : 0.005;
      for (size_t p = 0; p < periods.size(); ++p) {
        SCOPED_TRACE("period " + std::to_string(periods[p]) + " damping " +
                     std::to_string(dampings[d]));
        const Peaks want = reference_peaks(r, periods[p], dampings[d]);
        const struct {
          SpectrumKind kind;
          double want;
        } cases[] = {
            {SpectrumKind::Sa, want.sa}, {SpectrumKind::Sv, want.sv}, {SpectrumKind::Sd, want.sd}};
        for (const auto& c : cases) {
          const double value = got.values(c.kind)[d][p];
          const double error = std::fabs(value / c.want - 1);
          worst = std::max(worst, dampings[d] == 0 ? error / 2 : error);
          EXPECT_LE(error, tolerance)
              << spectrum_text(c.kind) << " " << value << " against " << c.want;
        }
      }
    }
  }
  RecordProperty("worst_share_of_tolerance", std::to_string(worst / 0.005));
}

}  // namespace
}  // namespace tabulex
