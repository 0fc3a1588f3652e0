#pragma once

#include <string>
#include <vector>

#include "staging/value_sink.h"
#include "support/opnfil.h"
#include "support/run.h"

namespace tabulex {

inline constexpr const char* kVersion = "v6.4, 3/19";
inline constexpr const char* kLogFileName = "tabulex.log";
// The input file name keeps the first 12 characters of the first argument.
inline constexpr size_t kFilnamWidth = 12;

// What the command line asks for.
struct Options {
  std::string filnam;  // as given
  int ktest = 0;
  int logKontrl = kKontrlAskFatal;  // kKontrlReplace with the option "overwrite"
  // Arguments after the file name that are no word of the program, as given: each is said and
  // ignored.
  std::vector<std::string> unknownWords;
  // Of those, the files that are further components of the input's record (see
  // take_components), as given: read with it, not said to be ignored.
  std::vector<std::string> components;
};

// Reads the options from the arguments after the program name. Stops the run on a trace level
// that is not a digit.
Options read_options(const std::vector<std::string>& args);

// Moves from `options.unknownWords` to `options.components` every argument that names an existing
// file, other than the input and those taken before it, that holds a record of the input's
// format (by what the files hold) when that format keeps one component to a file.
void take_components(Options& options);

// The whole run: start-up, then the channel scan and the output assembly, or the volume 3
// conversion, telling `sink` what is read when one is given. Returns at a finished conversion;
// every other end is a Stop.
void tabulex_run(Run& run, const std::vector<std::string>& args, ValueSink* sink = nullptr);

}  // namespace tabulex
