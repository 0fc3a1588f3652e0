#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tabulex {

class EarlierGroups;

// One file the batch may convert.
struct BatchInput {
  std::string path;    // as the batch reached it: the argument, joined with the names below it
  std::string folder;  // the record's folder, relative to the output folder
  std::uintmax_t size = 0;
  std::string mtime;   // modification time, UTC to the nanosecond
  bool record = true;  // false: listed as no record, given no folder
  // A record of several files (its components side by side): each file, in the order they are
  // converted; `path` and `mtime` are then theirs, space-separated.
  std::vector<BatchInput> parts = {};

  // The size as the catalogue keeps it: for a record of several files, each one's, space-separated.
  std::string size_text() const;
};

// Every regular file the arguments name or hold, sorted by path: an argument that is a link is
// followed, but below it a link is followed only to a file, never to a folder; the output folder
// is left out, and so are FIFOs, devices and sockets, as they could hang the run. A file reached
// twice (two links, a link and its target, a folder and a file in it both given) is listed once,
// under the path the walk reached it by first: the arguments in the order given, each folder's
// entries in name order. A file given directly gets the folder of its name; a file under a folder
// argument the folder of its path below it, under the folder argument's own name when several
// folder arguments are given.
// Files side by side that form one record are one input (see group_components; `groups`, when
// given, what an earlier batch found of them).
// Stops (status 1) before anything is written on an input that is not there, a folder that
// cannot be read, and two records whose folders would be one or lie one inside the other.
// Whether a file holds a record is looked up in `known` first (an earlier batch's word on the
// same file, so a run with nothing new reads no file), and read from the file where it says none.
using KnownRecord = std::function<std::optional<bool>(const BatchInput&)>;
std::vector<BatchInput> walk_inputs(const std::vector<std::string>& args,
                                    const std::filesystem::path& outDir,
                                    const KnownRecord& known = {},
                                    const EarlierGroups* groups = nullptr);

// True for a name the batch keeps for itself at the top of the output folder.
bool is_batch_name(const std::string& name);

}  // namespace tabulex
