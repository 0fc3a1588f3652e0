/*
 * Guards the output folder and changes what stands in it. Before a batch, a folder is accepted
 * when it is absent, empty or holds a name the batch keeps for itself. A finished scratch folder
 * is then put in its final place by a move, a swap or, when the swap fails, two moves. The shard
 * tables are recognised by name alone, and their removal collects messages instead of stopping.
 */
#include "batch/out_dir.h"

#include <system_error>

#include "batch/input_walk.h"
#include "support/stop.h"

namespace tabulex {
namespace {

namespace fs = std::filesystem;

// Where a file system cannot swap two folders in one step: the old folder steps aside first.
std::string replace_in_two_steps(BatchSystem& system, const fs::path& scratch,
                                 const fs::path& target) {
  const fs::path aside = scratch.string() + "-old";
  std::string reason = system.move(target, aside);
  if (!reason.empty()) return reason;
  reason = system.move(scratch, target);
  if (!reason.empty()) {
    // Puts the old folder back under its own name; the caller still gets the reason of the move
    // that failed.
    system.move(aside, target);
    return reason;
  }
  std::error_code ec;
  // The new folder is already in place, so an error in clearing the old one does not count as a
  // failure.
  fs::remove_all(aside, ec);
  return {};
}

}  // namespace

void check_out_dir(const fs::path& outDir) {
  std::error_code ec;
  const fs::file_status status = fs::status(outDir, ec);
  if (!fs::exists(status)) return;
  if (!fs::is_directory(status)) {
    throw Stop::failure("*Output folder " + outDir.string() + " is not a folder");
  }
  bool empty = true;
  for (const fs::directory_entry& entry : fs::directory_iterator(outDir, ec)) {
    // One batch name settles it, whatever other files were met before it.
    if (is_batch_name(entry.path().filename().string())) return;
    empty = false;
  }
  if (ec) {
    throw Stop::failure("*Cannot read the folder " + outDir.string() + ": " + ec.message());
  }
  if (!empty) {
    throw Stop::failure("*Output folder " + outDir.string() +
                        " holds files but no catalogue; give an empty or new folder");
  }
}

bool is_shard_table(const std::string& name, const std::string& stem, const std::string& ending) {
  const std::string start = stem + "-";
  // The length test keeps start and ending from overlapping and leaves at least one character
  // between them.
  if (name.size() <= start.size() + ending.size() || name.rfind(start, 0) != 0 ||
      !name.ends_with(ending)) {
    return false;
  }
  const std::string middle =
      name.substr(start.size(), name.size() - start.size() - ending.size());  // K-of-N
  const size_t of = middle.find("-of-");
  auto digits = [](const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  };
  // For "catalogue-3-of-12.csv" the middle is "3-of-12", `of` is 1, and "3" and "12" are tested.
  return of != std::string::npos && digits(middle.substr(0, of)) && digits(middle.substr(of + 4));
}

std::vector<std::string> remove_shard_tables(const fs::path& outDir) {
  std::vector<std::string> failures;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(outDir, ec)) {
    const std::string name = entry.path().filename().string();
    if (!is_shard_table(name, "catalogue", ".csv") && !is_shard_table(name, "flatfile", ".csv") &&
        !is_shard_table(name, "index", ".html")) {
      continue;
    }
    // Kept apart from `ec`, which is read after the loop and must still tell of the folder itself.
    std::error_code removal;
    fs::remove(entry.path(), removal);
    if (removal) {
      failures.push_back("*Cannot remove the shard's table " + entry.path().string() + ": " +
                         removal.message());
    }
  }
  if (ec) failures.push_back("*Cannot read the folder " + outDir.string() + ": " + ec.message());
  return failures;
}

std::string place_folder(BatchSystem& system, const fs::path& scratch, const fs::path& target) {
  std::error_code ec;
  std::string reason;
  fs::create_directories(target.parent_path(), ec);
  // The link itself is looked at, so a link to a folder counts as in the way and is not replaced.
  const fs::file_status status = fs::symlink_status(target, ec);
  if (!fs::exists(status)) {
    reason = system.move(scratch, target);
  } else if (!fs::is_directory(status)) {
    reason = "a file of that name is in the way";
  } else {
    reason = system.swap(scratch, target);
    if (reason.empty()) {
      fs::remove_all(scratch, ec);  // now the old conversion
      return {};
    }
    reason = replace_in_two_steps(system, scratch, target);
  }
  if (!reason.empty()) fs::remove_all(scratch, ec);
  return reason;
}

}  // namespace tabulex
