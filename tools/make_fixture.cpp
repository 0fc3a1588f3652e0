/*
 * Passes the command-line arguments, without the program name, to make_fixture_main and returns
 * its result.
 */
#include <iostream>
#include <string>
#include <vector>

#include "fixtures/cli.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return tabulex::fixtures::make_fixture_main(std::vector<std::string>(argv + 1, argv + argc),
                                              std::cout, std::cerr);
}
