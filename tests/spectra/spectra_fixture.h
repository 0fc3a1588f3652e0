#pragma once

// A run in a scratch directory of its own, with its log file open, as the start-up leaves it
// when it hands a volume 3 file over.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/console.h"
#include "support/mesag.h"
#include "support/nextlu.h"
#include "support/opnfil.h"
#include "support/run.h"
#include "support/stop.h"
#include "test_support/scratch_dir.h"
#include "test_support/scripted_console.h"

namespace tabulex::testing {

class SpectraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = std::make_unique<ScratchDir>();
    const int lu = nextlu(run);
    int opnErr = 0;
    opnfil(run, lu, "tabulex.log", "output", kKontrlReplace, opnErr);
    ASSERT_EQ(opnErr, 0);
    mesag(run, "Initialize", -lu);
    logUnit_ = lu;
  }

  void TearDown() override {
    run.units.close_all();
    scratch_.reset();
  }

  // The log as written so far.
  std::string log() {
    run.units.file(logUnit_)->flush();
    return read_file("tabulex.log");
  }

  // Runs `step` and gives back the stop that ended it, if any.
  template <typename Step>
  static std::optional<Stop> stop_of(Step step) {
    try {
      step();
    } catch (const Stop& stop) {
      return stop;
    }
    return std::nullopt;
  }

  // The files of the scratch directory other than the log, sorted.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_->path())) {
      const std::string name = entry.path().filename().string();
      if (name != "tabulex.log") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  ScriptedConsole console;
  tabulex::Run run{console};

 private:
  std::unique_ptr<ScratchDir> scratch_;
  int logUnit_ = -1;
};

// Lines joined, each ended by a line end.
inline std::string lines(std::initializer_list<std::string> items) {
  std::string text;
  for (const std::string& item : items) text += item + "\n";
  return text;
}

}  // namespace tabulex::testing
