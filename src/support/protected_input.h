#pragma once

#include <filesystem>
#include <optional>

#include "support/units.h"

namespace tabulex {

// The run's input file: no output is ever opened on it and no clean-up removes it. Every file
// the run opens or removes is compared with it, so its place on disk is found once, as soon as
// the file exists.
class ProtectedInput {
 public:
  ProtectedInput& operator=(std::filesystem::path path) {
    path_ = std::move(path);
    known_.reset();
    return *this;
  }
  bool empty() const { return path_.empty(); }
  const std::filesystem::path& path() const { return path_; }
  // The input is named relative to the current directory, not to the run's.
  Place place(const Units& units) const;
  // True when the file found at `namePlace` is the input file.
  bool is(const Units& units, const Place& namePlace) const;

 private:
  std::filesystem::path path_;
  mutable std::optional<Place> known_;
};

}  // namespace tabulex
