/*
 * Supplies the default clock, using localtime_r to avoid shared storage.
 */
#include "support/run.h"

namespace tabulex {

std::tm Run::local_now() {
  std::time_t now = std::time(nullptr);
  std::tm result{};
  localtime_r(&now, &result);
  return result;
}

}  // namespace tabulex
