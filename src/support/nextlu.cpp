/*
 * Hands out unit numbers in rising order, passing over open ones; luNext never moves back, so a
 * closed unit is not given out again.
 */
#include "support/nextlu.h"

#include "support/mesag.h"
#include "support/stop.h"

namespace tabulex {

int nextlu(Run& run) {
  for (int lu = run.luNext; lu <= kLastUnit; ++lu) {
    if (!run.units.is_open(lu)) {
      run.luNext = lu + 1;
      return lu;
    }
  }
  run.luNext = kLastUnit + 1;
  mesag(run, "Fatal err in nextlu(), no unit available", kScreenAndFile);
  throw Stop::silent_failure();
}

}  // namespace tabulex
