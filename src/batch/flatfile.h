#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "batch/catalogue.h"

namespace tabulex {

// The batch's flatfile, one row per channel of every record the rows call converted, errors or
// unchanged, in their order, read from the files in the record's folder under `outDir`: the
// columns `folder`, `input`, `status` (an unchanged record's is `converted`, as it was when its
// files were written), then the columns of its measures table under their own names; `psa_T`
// for every period T of the computed PSA files (the damping nearest 5 %), and `rotd50_T` from
// the RotD tables on the rows of the pair's channels, T with as many decimals as tell the
// periods apart. A field is empty where the record's files give nothing. Each file that cannot
// be read adds a message to `problems` and leaves its columns empty.
std::string flatfile_text(const std::filesystem::path& outDir,
                          const std::vector<CatalogueRow>& rows,
                          std::vector<std::string>& problems);

}  // namespace tabulex
