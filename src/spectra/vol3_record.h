#pragma once

#include <string>
#include <vector>

#include "spectra/vol3_data.h"
#include "support/run.h"

namespace tabulex {

// Adds channel `iChn` (from 1), just read into `data`, to the run's record as numbers: its text
// header, and one table per spectrum the file carries, with the periods and dampings read again
// from their lines (`periodLines`, `dampingLines`) as doubles. A value field that is no number
// is NaN. Does nothing when no one asked for the record.
void record_vol3_channel(Run& run, const Vol3Data& data, int iChn,
                         const std::vector<std::string>& dampingLines,
                         const std::vector<std::string>& periodLines);

}  // namespace tabulex
