#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "batch/catalogue.h"

namespace tabulex {

// The periods of the flatfile's spectral columns: the grid's, for the PSA when the batch
// computes spectra and for RotD50 when it computes RotD; none where it does not.
struct FlatfileGrid {
  std::vector<double> psa, rotd;
};

// The batch's flatfile, one row per channel of every record the rows call converted, errors or
// unchanged, in their order, read from the files in the record's folder under `outDir`: the
// columns `folder`, `input`, `status` (an unchanged record's is `converted`, as it was when its
// files were written), then the columns of its measures table under their own names; `psa_T`
// for every period T of `grid.psa` from the computed PSA file (at the damping nearest 5 %), and
// `rotd50_T` for those of `grid.rotd` from the RotD table on the rows of the pair's channels, T
// written as the spectra files write periods. A field is empty where the record's files give
// nothing. Each file that cannot be read, or does not hold the grid's periods, adds a message
// to `problems` and leaves its columns empty.
std::string flatfile_text(const std::filesystem::path& outDir,
                          const std::vector<CatalogueRow>& rows, const FlatfileGrid& grid,
                          std::vector<std::string>& problems);

}  // namespace tabulex
