#include "response/response_spectra.h"

#include <algorithm>
#include <atomic>
#include <numbers>
#include <thread>

#include "response/oscillator_peaks.h"
#include "response/resample.h"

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
                                std::span<const double> dampings, double dt) {
  std::vector<Batch> batches;
  for (size_t first = 0; first < members.size(); first += kBatchWidth) {
    Batch batch;
    for (int j = 0; j < kBatchWidth; ++j) {
      const Member& m = members[std::min(first + size_t(j), members.size() - 1)];
      if (first + size_t(j) < members.size()) batch.members.push_back(m);
      batch.coefficients.set(j, oscillator_step(periods[m.period], dampings[m.damping], dt));
    }
    batches.push_back(std::move(batch));
  }
  return batches;
}

int thread_count(int asked, size_t work) {
  int threads = asked > 0 ? asked : int(std::thread::hardware_concurrency());
  return std::clamp(threads, 1, int(std::max<size_t>(work, 1)));
}

// Runs every batch on `ag` and stores the peaks; the batches are taken in turn by the threads,
// and each writes only its own members' entries.
void run_batches(std::span<const double> ag, const std::vector<Batch>& batches, int threads,
                 std::vector<model::Spectrum>& tables) {
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t b = next++; b < batches.size(); b = next++) {
      const BatchPeaks peaks = oscillator_peaks(ag, batches[b].coefficients);
      for (size_t j = 0; j < batches[b].members.size(); ++j) {
        const Member& m = batches[b].members[j];
        tables[0].values[m.damping][m.period] = peaks.sa[j];
        tables[1].values[m.damping][m.period] = peaks.sv[j];
        tables[2].values[m.damping][m.period] = peaks.sd[j];
      }
    }
  };
  std::vector<std::thread> helpers;
  for (int t = 1; t < thread_count(threads, batches.size()); ++t) helpers.emplace_back(work);
  work();
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace

std::vector<model::Spectrum> response_spectra(std::span<const double> acc, double dt,
                                              std::span<const double> periods,
                                              std::span<const double> dampings, int threads) {
  std::vector<model::Spectrum> tables;
  for (SpectrumKind kind : kComputedKinds) {
    model::Spectrum table;
    table.kind = kind;
    table.periods.assign(periods.begin(), periods.end());
    table.dampings.assign(dampings.begin(), dampings.end());
    table.values.assign(dampings.size(), std::vector<double>(periods.size(), 0.0));
    tables.push_back(std::move(table));
  }
  // Oscillators that need the same resampling run on one resampled copy of the record, made
  // when their turn comes and dropped after it: memory stays a few times the record's.
  std::vector<std::pair<int, Member>> order;
  for (size_t p = 0; p < periods.size(); ++p) {
    for (size_t d = 0; d < dampings.size(); ++d) {
      order.push_back({resampling_factor(periods[p], dt), Member{p, d}});
    }
  }
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t first = 0; first < order.size();) {
    const int factor = order[first].first;
    std::vector<Member> members;
    for (; first < order.size() && order[first].first == factor; ++first) {
      members.push_back(order[first].second);
    }
    const std::vector<Batch> batches = make_batches(members, periods, dampings, dt / factor);
    if (factor == 1) {
      run_batches(acc, batches, threads, tables);
    } else {
      run_batches(upsample(acc, factor), batches, threads, tables);
    }
  }
  for (size_t d = 0; d < dampings.size(); ++d) {
    for (size_t p = 0; p < periods.size(); ++p) {
      tables[3].values[d][p] = 2 * std::numbers::pi / periods[p] * tables[2].values[d][p];
    }
  }
  return tables;
}

}  // namespace tabulex
