/*
 * Sorts a batch's inputs into those already decided and those still to convert, before any
 * conversion starts. plan_batch appends exactly one entry to rows and one to settled for each
 * input, so both stay parallel to inputs and an index in toConvert addresses all three.
 */
#include "batch/batch_plan.h"

#include <system_error>

#include "batch/record_names.h"

namespace tabulex {
namespace {

// An unchanged row counts too: a skipped record is written back as unchanged, and the batch after
// that must still skip it. Rows with errors or a failure do not count, so those records are tried
// again.
bool was_converted(const CatalogueRow& row) {
  return row.status == kConverted || row.status == kUnchanged;
}

}  // namespace

std::vector<BatchInput> shard_of(const std::vector<BatchInput>& inputs, int shard, int count) {
  std::vector<BatchInput> share;
  for (size_t i = 0; i < inputs.size(); ++i) {
    // With shard 2 of 3 and seven inputs, indexes 1 and 4 are taken. count must not be 0.
    if (static_cast<int>(i % count) == shard - 1) share.push_back(inputs[i]);
  }
  return share;
}

CatalogueRow not_record_row(const BatchInput& input, const std::string& words) {
  CatalogueRow row;
  row.input = input.path;
  row.status = kNotRecord;
  row.size = input.size_text();
  row.mtime = input.mtime;
  row.words = words;
  return row;
}

BatchPlan plan_batch(std::vector<BatchInput> inputs,
                     const std::map<std::string, CatalogueRow>& earlier, const std::string& words,
                     bool force, const std::filesystem::path& outDir) {
  BatchPlan plan;
  plan.inputs = std::move(inputs);
  for (size_t i = 0; i < plan.inputs.size(); ++i) {
    const BatchInput& input = plan.inputs[i];
    plan.settled.push_back(true);
    if (!input.record) {
      CatalogueRow row = not_record_row(input, words);
      // A file named as a record that holds none is a broken download: it must not go unnoticed.
      if (has_record_extension(input.path)) {
        row.status = kFailed;
        row.message = no_record_message(input.path, input.size);
      }
      plan.rows.push_back(std::move(row));
      continue;
    }
    auto found = earlier.find(input.path);
    const CatalogueRow* before =
        found != earlier.end() && found->second.folder == input.folder ? &found->second : nullptr;
    std::error_code ec;
    // Sizes are compared as text, the form the catalogue keeps. With ec, a failed folder lookup
    // reads as no folder, so the record is converted again instead of an exception ending the
    // plan.
    if (!force && before && was_converted(*before) && before->size == input.size_text() &&
        before->mtime == input.mtime && before->words == words &&
        std::filesystem::is_directory(outDir / input.folder, ec)) {
      CatalogueRow row = *before;
      row.status = kUnchanged;
      plan.rows.push_back(std::move(row));
      continue;
    }
    // The older row stays in place until the new result replaces it, so a catalogue written
    // meanwhile, or after an interrupt, still holds it.
    plan.rows.push_back(before ? std::optional<CatalogueRow>(*before) : std::nullopt);
    plan.settled.back() = false;
    plan.toConvert.push_back(i);
  }
  return plan;
}

}  // namespace tabulex
