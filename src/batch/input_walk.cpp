#include "batch/input_walk.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <set>
#include <utility>

#include "batch/batch_lock.h"
#include "batch/out_dir.h"
#include "batch/record_groups.h"
#include "batch/record_sniff.h"
#include "support/stop.h"

namespace tabulex {
namespace {

namespace fs = std::filesystem;
using FileId = std::pair<dev_t, ino_t>;

// All digits are kept, with zeros in front, because a later batch compares this text for equality:
// 5 nanoseconds end in ".000000005Z".
std::string utc_time(const struct timespec& time) {
  std::tm parts{};
  gmtime_r(&time.tv_sec, &parts);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%09ldZ", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                static_cast<long>(time.tv_nsec));
  return text;
}

BatchInput input_of(const std::string& path, const fs::path& folder, const struct stat& info) {
  return {path, folder.generic_string(), static_cast<std::uintmax_t>(info.st_size),
          utc_time(info.st_mtim)};
}

// Gathers files over several arguments; seen_ lasts across them, so use one Walker for a whole
// command.
class Walker {
 public:
  explicit Walker(const fs::path& outDir) {
    struct stat info {};
    // If the output folder cannot be examined, the id stays at zeros and no folder is taken for
    // it.
    if (::stat(outDir.c_str(), &info) == 0) outDirId_ = FileId(info.st_dev, info.st_ino);
  }

  // Links to folders are not followed: a link such as `loop -> ..` would lead out of the folder
  // the user named, or round it again. Links to files are.
  void walk(const fs::path& dir, const fs::path& folder, std::set<FileId>& ancestors) {
    // Names come sorted, so which of two paths to the same file is reached first does not depend
    // on the order the file system lists them in.
    for (const std::string& name : sorted_names(dir)) {
      const fs::path path = dir / name;
      struct stat info {};
      // An entry that vanished since the folder was read is passed over.
      if (::lstat(path.c_str(), &info) != 0) continue;
      // For a link, stat overwrites info with the target's data, so a link to a file is recorded
      // with the target's identity, size and time.
      if (S_ISLNK(info.st_mode) && (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))) {
        continue;  // dangling, or a link to a folder
      }
      if (S_ISREG(info.st_mode)) {
        add_file(path.string(), folder / name, info);
      } else if (S_ISDIR(info.st_mode)) {
        // Without followed links only a mount can lead back up; the output folder is left out.
        const FileId id(info.st_dev, info.st_ino);
        // ancestors holds the folders on the way down to here, and an id is erased again on the
        // way back. A folder met twice in separate branches is therefore walked twice, and seen_
        // stops its files from doubling.
        if (id == outDirId_ || ancestors.count(id)) continue;
        ancestors.insert(id);
        walk(path, folder / name, ancestors);
        ancestors.erase(id);
      }
    }
  }

  // A file reached again (through a link, or under two arguments) keeps the path it was first
  // reached by, so it is converted once.
  void add_file(const std::string& path, const fs::path& folder, const struct stat& info) {
    // Hard links share an inode, so they count as one file too.
    if (!seen_.insert(FileId(info.st_dev, info.st_ino)).second) return;
    inputs.push_back(input_of(path, folder, info));
  }

  bool is_out_dir(const struct stat& info) const {
    return FileId(info.st_dev, info.st_ino) == outDirId_;
  }

  std::vector<BatchInput> inputs;

 private:
  static std::vector<std::string> sorted_names(const fs::path& dir) {
    DIR* handle = ::opendir(dir.c_str());
    if (!handle) {
      // An unreadable folder stops the batch instead of silently leaving out its records.
      throw Stop::failure("*Cannot read the folder " + dir.string() + ": " + std::strerror(errno));
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(handle)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(handle);
    std::sort(names.begin(), names.end());
    return names;
  }

  FileId outDirId_{0, 0};
  std::set<FileId> seen_;
};

// The name a folder argument stands for: "." gives the current folder's own name.
fs::path own_name(const std::string& arg) {
  fs::path absolute = fs::absolute(arg).lexically_normal();
  // A trailing slash leaves an empty last part: "data/" in /w becomes "/w/data/", whose parent
  // path "/w/data" gives "data".
  if (absolute.filename().empty()) absolute = absolute.parent_path();
  return absolute.filename();
}

void check_folders(const std::vector<BatchInput>& inputs, const fs::path& outDir) {
  std::map<std::string, const BatchInput*> byFolder;
  for (const BatchInput& input : inputs) {
    if (!input.record) continue;
    const std::string top = *fs::path(input.folder).begin();
    // The flatfile marks no folder as a batch's (a user's table may have its name), but a
    // record's folder must not take its place either.
    if (is_batch_name(top) || top == "flatfile.csv" || is_shard_table(top, "flatfile", ".csv")) {
      throw Stop::failure("*Input " + input.path + " would have the folder " +
                          (outDir / top).string() + ", a name the batch keeps for itself");
    }
    auto [place, added] = byFolder.emplace(input.folder, &input);
    if (!added) {
      throw Stop::failure("*Inputs " + place->second->path + " and " + input.path +
                          " would share the folder " + (outDir / input.folder).string());
    }
  }
  for (const BatchInput& input : inputs) {
    if (!input.record) continue;
    for (fs::path up = fs::path(input.folder).parent_path(); !up.empty(); up = up.parent_path()) {
      auto found = byFolder.find(up.generic_string());
      if (found != byFolder.end()) {
        throw Stop::failure("*Inputs " + found->second->path + " and " + input.path +
                            " would share the folder " + (outDir / found->first).string());
      }
    }
  }
}

}  // namespace

std::string BatchInput::size_text() const {
  if (parts.empty()) return std::to_string(size);
  std::string text;
  // Appended piece by piece: g++ 12 at -O3 takes the concatenation of a literal and a
  // temporary for an overlapping copy and stops a build with warnings as errors.
  for (const BatchInput& part : parts) {
    if (!text.empty()) text += ' ';
    text += std::to_string(part.size);
  }
  return text;
}

// rfind with position 0 tests for a prefix. The shard numbers are not parsed, so
// "catalogue-old.csv" is reserved as well.
bool is_batch_name(const std::string& name) {
  if (name == "catalogue.csv" || name == "index.html" || name.rfind(".tabulex-batch-", 0) == 0 ||
      is_lock_name(name)) {
    return true;
  }
  // Shards' catalogues and pages: catalogue-K-of-N.csv, index-K-of-N.html.
  return (name.rfind("catalogue-", 0) == 0 && name.ends_with(".csv")) ||
         (name.rfind("index-", 0) == 0 && name.ends_with(".html"));
}

std::vector<BatchInput> walk_inputs(const std::vector<std::string>& args, const fs::path& outDir,
                                    const KnownRecord& known, const EarlierGroups* groups) {
  Walker walker(outDir);
  std::vector<struct stat> infos(args.size());
  size_t folderArgs = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    if (::stat(args[i].c_str(), &infos[i]) != 0) {
      throw Stop::failure("*Input not found: " + args[i] + " (" + std::strerror(errno) + ")");
    }
    if (S_ISDIR(infos[i].st_mode)) ++folderArgs;
  }
  for (size_t i = 0; i < args.size(); ++i) {
    const struct stat& info = infos[i];
    if (S_ISREG(info.st_mode)) {
      walker.add_file(args[i], fs::path(args[i]).filename(), info);
    } else if (S_ISDIR(info.st_mode) && !walker.is_out_dir(info)) {
      std::set<FileId> ancestors = {FileId(info.st_dev, info.st_ino)};
      walker.walk(args[i], folderArgs > 1 ? own_name(args[i]) : fs::path(), ancestors);
    }
  }
  std::vector<BatchInput> inputs = std::move(walker.inputs);
  std::sort(inputs.begin(), inputs.end(), [](const BatchInput& a, const BatchInput& b) {
    return std::tie(a.path, a.folder) < std::tie(b.path, b.folder);
  });
  for (BatchInput& input : inputs) {
    const std::optional<bool> record = known ? known(input) : std::nullopt;
    input.record = record ? *record : looks_like_record(input.path);
  }
  inputs = group_components(std::move(inputs), groups != nullptr ? *groups : EarlierGroups());
  check_folders(inputs, outDir);
  return inputs;
}

}  // namespace tabulex
