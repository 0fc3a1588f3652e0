#pragma once

#include <string>
#include <vector>

namespace tabulex::testing {

struct BinaryResult {
  int status = -1;       // exit status, or -1 when the program did not exit normally
  std::string output;    // what it wrote to standard output and standard error
  long peak_rss_kb = 0;  // the most memory the program held at once, in kilobytes
};

// Runs the built tabulex in the current directory with `args`, feeding `input` on standard input
// (closed after it), and waits at most `seconds` before killing it.
BinaryResult run_tabulex(const std::vector<std::string>& args, const std::string& input = "",
                         int seconds = 20);

}  // namespace tabulex::testing
