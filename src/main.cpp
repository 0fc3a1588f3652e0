#include "driver/tabulex_main.h"
#include "support/console.h"

int main(int argc, char** argv) {
  tabulex::StdConsole console;
  return tabulex::tabulex_main(console, argc, argv);
}
