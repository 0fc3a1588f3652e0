#include "app/app_main.h"

#include "driver/tabulex_main.h"

namespace tabulex {

int app_main(Console& console, int argc, char** argv) {
  return tabulex_main(console, argc, argv);
}

}  // namespace tabulex
