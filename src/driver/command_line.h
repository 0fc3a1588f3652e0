#pragma once

#include <string>
#include <vector>

#include "support/run.h"

namespace tabulex {

// Writes the usage line, the help text, then every word and the batch form with its flags.
void write_help(Run& run);

// The program name from argument 0: after the last "/" or "\", before the last "." of that
// last component.
std::string program_name(const std::string& arg0);

// Rebuilds the command line into `line`, every argument whole (the line grows past its length
// when they need it), and sets `nArgs`; answers a first
// argument "where?" with the program's location and a stop.
void cmd_line(Run& run, const std::vector<std::string>& args, int& nArgs, std::string& line);

}  // namespace tabulex
