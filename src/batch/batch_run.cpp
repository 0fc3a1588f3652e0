/*
 * Runs a plan's pending records in child processes and folds each result back into the plan and
 * the catalogue. One loop in a single parent process fills free job slots, waits briefly for a
 * child to end, and then gives the progress line and the catalogue their turn. start gives a child
 * its scratch folder and finish moves that folder into place; both outcomes, a failed start
 * included, pass through record, which settles the row and marks the catalogue as out of date.
 * Since only the parent touches the plan, no locking is needed.
 */
#include "batch/batch_run.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <system_error>

#include "batch/catalogue.h"
#include "batch/out_dir.h"
#include "batch/progress.h"
#include "batch/record_child.h"
#include "batch/record_summary.h"

namespace tabulex {
namespace {

namespace fs = std::filesystem;

// The catalogue is rewritten at most this often while records run, in seconds.
constexpr double kCatalogueInterval = 1.0;
// How long a wait for a child lasts before the progress line and the catalogue get a look.
constexpr int kWaitMilliseconds = 200;

// The input's path as a record's process opens it and its messages show it: absolute, and without
// "." steps where nothing but names lead to it (".." after a linked folder is left alone).
std::string path_from_anywhere(const std::string& path) {
  // One ".." stops the clean-up altogether, because it works on names alone: /data/link/../a would
  // become /data/a, though link may lead to a folder elsewhere.
  const fs::path absolute = fs::absolute(path);
  for (const fs::path& part : absolute) {
    if (part == "..") return absolute.string();
  }
  return absolute.lexically_normal().string();
}

std::string seconds_text(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

// The signal is tested first because exitCode is only -1 after one. The other branch also covers a
// child that exited with 0 but whose report could not be decoded, so the message can name exit
// status 0.
RecordSummary crash_summary(const ChildEnd& end) {
  RecordSummary summary;
  summary.status = kFailed;
  if (end.signal != 0) {
    summary.message = "*Conversion crashed: signal " + std::to_string(end.signal) + " (" +
                      strsignal(end.signal) + ")";
  } else {
    summary.message =
        "*Conversion ended without a summary, exit status " + std::to_string(end.exitCode);
  }
  return summary;
}

// A new folder of a name no other batch picks, not even one of another task on another machine
// that shares the output folder.
fs::path make_scratch_folder(const fs::path& outDir, std::string& error) {
  // The scratch folder lies inside the output folder so that it can later be renamed into place,
  // which works only within one file system. mkdtemp overwrites the X's in this string, so name
  // holds the real path afterwards.
  std::string name = (outDir / ".tabulex-batch-XXXXXX").string();
  if (::mkdtemp(name.data()) == nullptr) {
    error = std::strerror(errno);
    return {};
  }
  // mkdtemp makes the folder private; the record's folder gets the mode any new folder gets.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(name.c_str(), 0777 & ~mask);
  return name;
}

// Holds references to everything it is given, so those objects must outlive it. Children are
// tracked in running_ by the id start_child returned, and an entry exists exactly from a
// successful start until finish takes it out.
class Scheduler {
 public:
  Scheduler(BatchSystem& system, const SingleRun& singleRun, const RunSettings& settings,
            BatchPlan& plan)
      : system_(system),
        singleRun_(singleRun),
        settings_(settings),
        plan_(plan),
        progress_(system, record_count(plan)),
        lastWrite_(system.seconds()) {}

  std::string run() {
    // Rows settled by the plan are reported first, leaving out the same files that record_count
    // leaves out, so the reports add up to the total given to progress_. A settled entry holds a
    // row, which makes the dereference valid.
    for (size_t i = 0; i < plan_.rows.size(); ++i) {
      const std::optional<CatalogueRow>& row = plan_.rows[i];
      if (plan_.settled[i] && row->status != kNotRecord) {
        progress_.record_settled(row->input, row->status, row->message);
      }
    }
    size_t next = 0;
    bool announced = false;
    for (;;) {
      // The interrupt is checked before each start, not once per round. A start that fails adds
      // nothing to running_, so the loop goes straight on to the next record.
      while (!system_.interrupted() && running_.size() < static_cast<size_t>(settings_.jobs) &&
             next < plan_.toConvert.size()) {
        start(plan_.toConvert[next++]);
      }
      if (system_.interrupted() && !announced) {
        announced = true;
        progress_.close();
        system_.write_error("*Interrupted: no new record starts; waiting for " +
                            std::to_string(running_.size()) + " running\n");
      }
      // No running child at this point means that every record has been started or that an
      // interrupt came. This relies on jobs being at least 1: with 0 nothing would start and the
      // run would end here.
      if (running_.empty()) break;
      // An empty result is normal after a timeout or an interrupt; the loop simply goes round and
      // looks at the state again.
      if (auto end = system_.wait_child(kWaitMilliseconds)) finish(*end);
      progress_.tick();
      if (dirty_ && system_.seconds() - lastWrite_ >= kCatalogueInterval) write();
    }
    progress_.close();
    // Results of the writes inside the loop are dropped; this last one, made even when nothing
    // changed, decides what the caller hears.
    return write();
  }

 private:
  struct Running {
    size_t index;
    fs::path scratch;
    double start;
  };

  void start(size_t index) {
    const BatchInput& input = plan_.inputs[index];
    std::error_code ec;
    std::string error;
    const fs::path scratch = make_scratch_folder(settings_.outDir, error);
    if (scratch.empty()) {
      error = "*Cannot create a scratch folder in " + settings_.outDir.string() + ": " + error;
    } else {
      std::vector<std::string> paths;
      if (input.parts.empty()) paths.push_back(path_from_anywhere(input.path));
      for (const BatchInput& part : input.parts) paths.push_back(path_from_anywhere(part.path));
      // scratch and paths are captured by value, the rest by reference. The child's conversion
      // hands back text only, which finish later decodes.
      const long id = system_.start_child(
          [&, scratch, paths] { return convert_into(singleRun_, scratch, paths, settings_.words); },
          error);
      if (id != 0) {
        running_[id] = Running{index, scratch, system_.seconds()};
        return;
      }
      error = "*Cannot start a process for " + input.path + ": " + error;
      // No child will use the folder, so it is removed here; ec keeps a failed removal from
      // throwing and hiding the start error.
      fs::remove_all(scratch, ec);
    }
    RecordSummary summary;
    summary.status = kFailed;
    summary.message = error;
    record(index, summary, 0);
  }

  void finish(const ChildEnd& end) {
    auto found = running_.find(end.id);
    if (found == running_.end()) return;
    const Running run = found->second;
    running_.erase(found);
    // A report counts only with exit status 0. Whatever else happened, summary holds a value from
    // here on.
    std::optional<RecordSummary> summary =
        end.exitCode == 0 ? decode_summary(end.report) : std::nullopt;
    if (!summary) summary = crash_summary(end);
    const BatchInput& input = plan_.inputs[run.index];
    // The folder is moved whatever the summary says, so a failed record's output is placed as
    // well. If the move fails, even a converted record becomes failed, which makes the next batch
    // convert it again.
    const std::string reason = place_folder(system_, run.scratch, settings_.outDir / input.folder);
    if (!reason.empty()) {
      summary->status = kFailed;
      summary->message = "*Cannot put the folder " + (settings_.outDir / input.folder).string() +
                         " in place: " + reason;
    }
    record(run.index, *summary, system_.seconds() - run.start);
  }

  void record(size_t index, const RecordSummary& summary, double seconds) {
    const BatchInput& input = plan_.inputs[index];
    // The values are matched to the members of CatalogueRow by position. Nearly all are strings,
    // so a changed order there would still compile and put values in the wrong columns.
    CatalogueRow row{input.path,
                     input.folder,
                     summary.status,
                     summary.volume,
                     summary.channels,
                     summary.stationChannels,
                     summary.points,
                     summary.dt,
                     summary.outputs,
                     summary.message,
                     seconds_text(seconds),
                     input.size_text(),
                     input.mtime,
                     settings_.wordsText,
                     summary.format,
                     summary.station,
                     summary.pgaMax,
                     summary.pgaChannel,
                     summary.rotdChannels};
    plan_.rows[index] = std::move(row);
    plan_.settled[index] = true;
    dirty_ = true;
    progress_.record_done(input.path, summary.status, summary.message);
  }

  std::string write() {
    // The time is taken before writing, so the interval runs from the start of one write to the
    // next check, and a batch with no finished record since then writes nothing in the loop.
    lastWrite_ = system_.seconds();
    dirty_ = false;
    return write_catalogue(settings_.catalogue, present_rows(plan_));
  }

  BatchSystem& system_;
  const SingleRun& singleRun_;
  const RunSettings& settings_;
  BatchPlan& plan_;
  Progress progress_;
  std::map<long, Running> running_;
  double lastWrite_;
  bool dirty_ = false;
};

}  // namespace

size_t record_count(const BatchPlan& plan) {
  size_t records = 0;
  for (size_t i = 0; i < plan.rows.size(); ++i) {
    // settled is tested first because the row of an unsettled input may be empty.
    if (!plan.settled[i] || plan.rows[i]->status != kNotRecord) ++records;
  }
  return records;
}

std::vector<CatalogueRow> present_rows(const BatchPlan& plan) {
  std::vector<CatalogueRow> rows;
  for (const auto& row : plan.rows) {
    // Records never converted have no row and are left out, so the result can be shorter than
    // inputs and its indexes do not match the plan's.
    if (row) rows.push_back(*row);
  }
  return rows;
}

std::string run_batch(BatchSystem& system, const SingleRun& singleRun, const RunSettings& settings,
                      BatchPlan& plan) {
  return Scheduler(system, singleRun, settings, plan).run();
}

}  // namespace tabulex
