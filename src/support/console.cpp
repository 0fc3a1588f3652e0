/*
 * Reads and writes the terminal through C stdio, flushing output so that a question is seen before
 * its answer is awaited.
 */
#include "support/console.h"

#include <cstdio>
#include <iostream>

namespace tabulex {

void StdConsole::write_line(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

void StdConsole::write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

bool StdConsole::read_line(std::string& line) {
  std::fflush(stdout);
  line.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(stdin)) != EOF) {
    any = true;
    if (c == '\n') return true;
    line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // An unfinished last line still counts as an answer; only an immediate end gives false.
  return any;
}

}  // namespace tabulex
