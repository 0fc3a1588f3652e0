/*
 * Runs the application on a standard console and returns its status.
 */
#include "app/app_main.h"
#include "support/console.h"

int main(int argc, char** argv) {
  tabulex::StdConsole console;
  return tabulex::app_main(console, argc, argv);
}
