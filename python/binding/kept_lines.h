#pragma once

#include <string>
#include <vector>

#include "support/console.h"

namespace tabulex::python {

// The console of a run from Python: it keeps every line the run shows and answers no question
// (the input has ended), so a run never waits on a terminal.
class KeptLines : public Console {
 public:
  void write_line(std::string_view text) override {
    lines.push_back(pending_.append(text));
    pending_.clear();
  }
  void write(std::string_view text) override { pending_.append(text); }
  bool read_line(std::string&) override { return false; }

  std::vector<std::string> lines;

 private:
  std::string pending_;
};

}  // namespace tabulex::python
