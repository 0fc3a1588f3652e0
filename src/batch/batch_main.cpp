#include "batch/batch_main.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "batch/batch_lock.h"
#include "batch/batch_options.h"
#include "batch/batch_plan.h"
#include "batch/batch_run.h"
#include "batch/catalogue.h"
#include "batch/flatfile.h"
#include "batch/index_page.h"
#include "batch/input_walk.h"
#include "batch/out_dir.h"
#include "batch/record_groups.h"
#include "batch/record_names.h"
#include "batch/table_file.h"
#include "response/spectrum_grid.h"
#include "support/command_words.h"
#include "support/stop.h"
#include "support/text_util.h"

namespace tabulex {
namespace {

namespace fs = std::filesystem;

// "catalogue.csv", or "catalogue-K-of-N.csv" for one task of a sharded batch; likewise the page.
std::string shard_name(const BatchOptions& options, const std::string& stem,
                       const std::string& ending) {
  if (options.shardCount == 1) return stem + ending;
  return stem + "-" + std::to_string(options.shard) + "-of-" + std::to_string(options.shardCount) +
         ending;
}

bool wants(const std::vector<std::string>& words, CommandWordId id) {
  return std::any_of(words.begin(), words.end(), [id](const std::string& word) {
    const CommandWord* found = find_word(word);
    return found != nullptr && found->id == id;
  });
}

// The flatfile's spectral columns: the grid's periods for what the words compute.
FlatfileGrid flatfile_grid(const std::vector<std::string>& words) {
  std::string error;
  const SpectrumGrid grid = grid_from_words(words, error);
  FlatfileGrid columns;
  if (wants(words, CommandWordId::spectra)) columns.psa = grid.periods;
  for (const std::string& word : words) {
    const std::string text = lower(word);
    if (text == "rotd" || text.starts_with("rotd=")) columns.rotd = grid.periods;
  }
  return columns;
}

// Writes the flatfile of the rows; returns false, having said why, when any of it is missing.
bool write_flatfile(BatchSystem& system, const fs::path& path, const BatchPlan& plan,
                    const std::vector<std::string>& words) {
  std::vector<std::string> problems;
  const std::string text =
      flatfile_text(path.parent_path(), present_rows(plan), flatfile_grid(words), problems);
  for (const std::string& problem : problems) system.write_error(problem + "\n");
  const std::string failure = replace_file(path, text);
  if (!failure.empty()) {
    system.write_error("*Cannot write the flatfile " + path.string() + ": " + failure + "\n");
  }
  return problems.empty() && failure.empty();
}

// "N records: C converted, E with errors, F failed, U unchanged; X not records (catalogue: ...)",
// the records counted as the progress counts them. Returns the exit status the counts call for.
int summary_line(BatchSystem& system, const BatchPlan& plan, const fs::path& catalogue) {
  size_t counts[5] = {};
  const char* statuses[5] = {kConverted, kErrors, kFailed, kUnchanged, kNotRecord};
  for (size_t i = 0; i < plan.rows.size(); ++i) {
    // A record an interrupt left unconverted may keep an earlier batch's row; it counts apart.
    if (!plan.settled[i]) continue;
    for (int s = 0; s < 5; ++s) {
      if (plan.rows[i]->status == statuses[s]) ++counts[s];
    }
  }
  const size_t records = record_count(plan);
  std::string line = std::to_string(records) + " records: " + std::to_string(counts[0]) +
                     " converted, " + std::to_string(counts[1]) + " with errors, " +
                     std::to_string(counts[2]) + " failed, " + std::to_string(counts[3]) +
                     " unchanged";
  const size_t settled = counts[0] + counts[1] + counts[2] + counts[3];
  if (settled < records) line += ", " + std::to_string(records - settled) + " not converted";
  line += "; " + std::to_string(counts[4]) + " not records";
  system.write_error(line + " (catalogue: " + catalogue.string() + ")\n");
  return counts[1] + counts[2] > 0 ? 1 : 0;
}

// What an earlier batch found a file to be, while its size and modification time are the same:
// a file of a record of several files was a record.
KnownRecord known_records(const std::map<std::string, CatalogueRow>& earlier,
                          const EarlierGroups& groups) {
  return [&earlier, &groups](const BatchInput& input) -> std::optional<bool> {
    if (groups.holds(input)) return true;
    auto found = earlier.find(input.path);
    if (found == earlier.end() || found->second.size != std::to_string(input.size) ||
        found->second.mtime != input.mtime) {
      return std::nullopt;
    }
    const std::string& status = found->second.status;
    // Named as a record, it is looked at again: an earlier program took a broken download for
    // a stranger's file.
    if (status == kNotRecord) {
      return has_record_extension(input.path) ? std::nullopt : std::optional<bool>(false);
    }
    if (status == kConverted || status == kUnchanged) return true;
    // One that did not convert is converted again anyway, so looking at it again costs little,
    // and a catalogue of an earlier program may have judged it otherwise.
    return std::nullopt;
  };
}

int run(BatchSystem& system, const std::vector<std::string>& args, const SingleRun& singleRun) {
  const BatchOptions options =
      read_batch_options(std::vector<std::string>(args.begin() + 1, args.end()));
  const fs::path outDir = options.outDir;
  check_out_dir(outDir);
  BatchLock lock(outDir, options.shard, options.shardCount);
  const fs::path catalogue = outDir / shard_name(options, "catalogue", ".csv");
  const std::map<std::string, CatalogueRow> earlier = read_catalogue(catalogue);
  const EarlierGroups groups(earlier);
  std::vector<BatchInput> inputs =
      walk_inputs(options.inputs, outDir, known_records(earlier, groups), &groups);
  lock.keep();
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) {
    throw Stop::failure("*Cannot create the output folder " + outDir.string() + ": " +
                        ec.message());
  }
  RunSettings settings;
  settings.outDir = outDir;
  settings.catalogue = catalogue;
  settings.jobs = options.jobs > 0 ? options.jobs : system.cores();
  settings.words = options.words;
  settings.wordsText = joined(options.words);
  BatchPlan plan = plan_batch(shard_of(inputs, options.shard, options.shardCount), earlier,
                              settings.wordsText, options.force, outDir);
  system.watch_interrupt();
  // Written at once: the folder is a batch's from the start, and a true catalogue is there
  // however the run ends.
  std::string failure = write_catalogue(settings.catalogue, present_rows(plan));
  if (failure.empty()) failure = run_batch(system, singleRun, settings, plan);
  std::string pageFailure;
  bool tablesWritten = true;
  if (failure.empty() && wants(options.words, CommandWordId::measures)) {
    tablesWritten = write_flatfile(system, outDir / shard_name(options, "flatfile", ".csv"), plan,
                                   options.words);
  }
  const fs::path page = outDir / shard_name(options, "index", ".html");
  // An earlier batch's page is rewritten without `plot` too, or it would list rows the
  // catalogue no longer has; it links only the pages the records' folders still hold.
  if (wants(options.words, CommandWordId::plot) || fs::exists(fs::symlink_status(page, ec))) {
    pageFailure = write_index_page(page, present_rows(plan));
    if (!pageFailure.empty()) system.write_error("*Cannot write the page " + pageFailure + "\n");
  }
  int status = summary_line(system, plan, settings.catalogue);
  if (!tablesWritten) status = 1;
  if (!failure.empty()) {
    system.write_error("*Cannot write the catalogue " + settings.catalogue.string() + ": " +
                       failure + "\n");
    status = 1;
  } else if (options.shardCount == 1 && pageFailure.empty() && tablesWritten &&
             !system.interrupted()) {
    // An interrupted batch keeps them: they list records it has not come to.
    for (const std::string& removal : remove_shard_tables(outDir)) {
      system.write_error(removal + "\n");
      status = 1;
    }
  }
  return system.interrupted() ? kInterruptedStatus : status;
}

}  // namespace

int batch_main(BatchSystem& system, const std::vector<std::string>& args,
               const SingleRun& singleRun) {
  try {
    return run(system, args, singleRun);
  } catch (const Stop& stop) {
    if (stop.message()) system.write_error(*stop.message() + "\n");
    return stop.status();
  } catch (const std::exception& e) {
    system.write_error(std::string("*Internal error: ") + e.what() + "; Stop\n");
    return 1;
  }
}

}  // namespace tabulex
