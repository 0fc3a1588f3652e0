#include "response/response_spectra.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>

#include "response/band_limited.h"
#include "response/oscillator_peaks.h"

namespace tabulex {
namespace {

struct Member {
  size_t period = 0, damping = 0;
};

// A batch of oscillators stepped together; its unused members repeat the last used one.
struct Batch {
  OscillatorBatch coefficients;
  std::vector<Member> members;
};

std::vector<Batch> make_batches(const std::vector<Member>& members, std::span<const double> periods,
                                std::span<const double> dampings, double dt, bool paired) {
  std::vector<Batch> batches;
  for (size_t first = 0; first < members.size(); first += kBatchWidth) {
    Batch batch;
    for (int j = 0; j < kBatchWidth; ++j) {
      const Member& m = members[std::min(first + size_t(j), members.size() - 1)];
      if (first + size_t(j) < members.size()) batch.members.push_back(m);
      const OscillatorStep step = oscillator_step(periods[m.period], dampings[m.damping], dt);
      batch.coefficients.set(j, step, paired);
    }
    batches.push_back(std::move(batch));
  }
  return batches;
}

// Each thread the program chooses itself has at least this many oscillator steps to take
// (some milliseconds): a thread costs processor time to start and to share the cache with, which
// a shorter share of the work does not pay back.
constexpr size_t kStepsPerThread = size_t(1) << 24;

int thread_count(int asked, size_t batches, size_t steps) {
  int threads = asked;
  if (asked <= 0) {
    const size_t worth = std::max<size_t>(steps / kStepsPerThread, 1);
    threads = int(std::min<size_t>(std::thread::hardware_concurrency(), worth));
  }
  return std::clamp(threads, 1, int(std::max<size_t>(batches, 1)));
}

// Runs every batch on `ag` and stores the peaks; the batches are taken in turn by the threads,
// and each writes only its own members' entries.
void run_batches(std::span<const double> ag, const std::vector<Batch>& batches, int threads,
                 ResponseSpectra& spectra) {
  auto store = [&](const Batch& batch, const BatchPeaks& peaks) {
    for (size_t j = 0; j < batch.members.size(); ++j) {
      const Member& m = batch.members[j];
      spectra.values(SpectrumKind::Sa)[m.damping][m.period] = peaks.sa[j];
      spectra.values(SpectrumKind::Sv)[m.damping][m.period] = peaks.sv[j];
      spectra.values(SpectrumKind::Sd)[m.damping][m.period] = peaks.sd[j];
    }
  };
  // Two batches at a time: stepped side by side, each hides the other's wait for its last step.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t b = next.fetch_add(2); b < batches.size(); b = next.fetch_add(2)) {
      if (b + 1 < batches.size()) {
        const BatchPeakPair peaks =
            oscillator_peaks(ag, batches[b].coefficients, batches[b + 1].coefficients);
        store(batches[b], peaks[0]);
        store(batches[b + 1], peaks[1]);
      } else {
        store(batches[b], oscillator_peaks(ag, batches[b].coefficients));
      }
    }
  };
  std::vector<std::thread> helpers;
  // A paired batch takes a step for every other sample.
  const size_t stride = !batches.empty() && batches[0].coefficients.paired ? 2 : 1;
  const size_t steps = batches.size() * kBatchWidth * (ag.size() / stride);
  for (int t = 1; t < thread_count(threads, batches.size(), steps); ++t) {
    helpers.emplace_back(work);
  }
  work();
  for (std::thread& helper : helpers) helper.join();
}

// An oscillator this much shorter than the interval follows the ground: it is not stepped (its
// coefficients would not be finite), its row is the ground's.
constexpr double kRigidShare = 0.01;

bool rigid(double period, double dt) { return !(period >= kRigidShare * dt); }

// The oscillators of every period stepped, by the stepping each takes, smallest factor first.
std::vector<std::pair<Stepping, Member>> members_by_stepping(std::span<const double> periods,
                                                             size_t dampings, double dt) {
  std::vector<std::pair<Stepping, Member>> order;
  for (size_t p = 0; p < periods.size(); ++p) {
    if (rigid(periods[p], dt)) continue;
    const Stepping stepping = stepping_of(periods[p], dt);
    for (size_t d = 0; d < dampings; ++d) order.push_back({stepping, Member{p, d}});
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return order;
}

// The batches of the oscillators that share a stepping.
struct SteppingGroup {
  Stepping stepping;
  std::vector<Batch> batches;
};

// The groups of a grid at an interval, smallest factor first, kept for the next channel, most
// often of the same grid and interval.
const std::vector<SteppingGroup>& stepping_groups(std::span<const double> periods,
                                                  std::span<const double> dampings, double dt) {
  struct Kept {
    std::vector<double> periods, dampings;
    double dt = 0;
    std::vector<SteppingGroup> groups;
  };
  thread_local Kept kept;
  if (kept.dt == dt && std::ranges::equal(kept.periods, periods) &&
      std::ranges::equal(kept.dampings, dampings)) {
    return kept.groups;
  }
  kept.periods.assign(periods.begin(), periods.end());
  kept.dampings.assign(dampings.begin(), dampings.end());
  kept.dt = dt;
  kept.groups.clear();
  const std::vector<std::pair<Stepping, Member>> order =
      members_by_stepping(periods, dampings.size(), dt);
  for (size_t first = 0; first < order.size();) {
    const Stepping stepping = order[first].first;
    std::vector<Member> members;
    for (; first < order.size() && order[first].first == stepping; ++first) {
      members.push_back(order[first].second);
    }
    kept.groups.push_back({stepping, make_batches(members, periods, dampings, dt / stepping.factor,
                                                  stepping.paired)});
  }
  return kept.groups;
}

// Sa and PSA of period 0 and of rigid oscillators: the ground's own peak at the samples.
void fill_ground_rows(std::span<const double> acc, double dt, ResponseSpectra& spectra) {
  double peak = 0;
  for (double a : acc) peak = std::max(peak, std::fabs(a));
  for (size_t p = 0; p < spectra.periods.size(); ++p) {
    if (!rigid(spectra.periods[p], dt)) continue;
    for (size_t d = 0; d < spectra.dampings.size(); ++d) {
      spectra.values(SpectrumKind::Sa)[d][p] = peak;
      spectra.values(SpectrumKind::PSA)[d][p] = peak;
    }
  }
}

void fill_pseudo_spectra(double dt, ResponseSpectra& spectra) {
  for (size_t d = 0; d < spectra.dampings.size(); ++d) {
    for (size_t p = 0; p < spectra.periods.size(); ++p) {
      if (rigid(spectra.periods[p], dt)) continue;
      const double w = 2 * std::numbers::pi / spectra.periods[p];
      const double sd = spectra.values(SpectrumKind::Sd)[d][p];
      spectra.values(SpectrumKind::PSV)[d][p] = w * sd;
      spectra.values(SpectrumKind::PSA)[d][p] = w * w * sd;
    }
  }
}

}  // namespace

model::Spectrum ResponseSpectra::table(SpectrumKind kind) const {
  model::Spectrum t;
  t.kind = kind;
  t.periods = periods;
  t.dampings = dampings;
  t.values = values(kind);
  return t;
}

ResponseSpectra response_spectra(std::span<const double> acc, double dt,
                                 std::span<const double> periods, std::span<const double> dampings,
                                 int threads) {
  ResponseSpectra spectra;
  spectra.periods.assign(periods.begin(), periods.end());
  spectra.dampings.assign(dampings.begin(), dampings.end());
  for (auto& table : spectra.tables) {
    table.assign(dampings.size(), std::vector<double>(periods.size(), 0.0));
  }
  // Oscillators that need the same resampling run on one resampled copy of the record, made
  // when their turn comes into the memory of the last copy: memory stays a few times the
  // record's, and the next channel's copy takes no fresh pages.
  double longest = 0;
  for (double period : periods) longest = std::max(longest, period);
  const BandLimitedRecord record(acc, dt, longest);
  thread_local std::vector<double> stepped;
  int steppedFactor = 0;
  for (const SteppingGroup& group : stepping_groups(periods, dampings, dt)) {
    if (steppedFactor != group.stepping.factor) {
      record.stepped(group.stepping.factor, stepped);
      steppedFactor = group.stepping.factor;
    }
    run_batches(stepped, group.batches, threads, spectra);
  }
  fill_ground_rows(acc, dt, spectra);
  fill_pseudo_spectra(dt, spectra);
  return spectra;
}

}  // namespace tabulex
